// LogRedaction: the one routine that makes a request or reply body fit for the log. Credentials
// (token, tokenKey, password, session, sessionid, card passwords) are masked wherever they sit: at
// any depth of a JSON reply, inside replies carried as JSON text in a string member, and in form
// bodies. Replies of the login, registration and account requests are left out whole.
#pragma once

#include <string>
#include <string_view>

// True for the request ids whose whole reply stays out of the log.
bool isWholeBodySecret(int requestId);

// `body` as it may be logged for request `requestId`: empty when the whole body is secret,
// otherwise the body with every credential value replaced by "***". A JSON body comes back as
// compact JSON; anything else is read as a form body ("name=value&...").
std::string redactForLog(std::string_view body, int requestId);

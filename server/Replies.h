// Replies: the sub-replies that the combined pages (attack reward page, rank page, one-against-
// one page) carry as JSON texts, each also the whole reply of its own path.
#pragma once

#include "server/GameServer.h"

#include <nlohmann/json.hpp>

namespace server {

nlohmann::json oneVsOneCountReply(Call& call);
nlohmann::json matchInvitesReply(Call& call);
nlohmann::json taskCountReply(Call& call);
nlohmann::json giftListReply(Call& call);
nlohmann::json todayRankReply(Call& call);
nlohmann::json rankUserDataReply(Call& call);
nlohmann::json rewardOrderReply(Call& call);

// The score a reported game can give at most (rows, mines and the player's picture bonuses).
int64_t plausibleScoreLimit(Call& call, int64_t lines, int64_t mushrooms);

// Settles every finished day's rank classes into awards (idempotent).
void settleRankDays(Call& call);
// Records a rank-challenge score for today (the first challenge of the day fixes the class).
void recordRankScore(Call& call, int matchType, int64_t score);
// Fills "range_number" (the player's place in today's class) and "range_min_score" (the score of
// the last place that wins an award, 0 while fewer players). A read of the whole class that no
// write depends on: match ends run it after their commit (Call::afterCommit).
void fillRankStanding(Call& call, nlohmann::json& reply);
// Applies a reward-order result; returns the experience earned (0 when the target was missed).
int64_t settleRewardOrder(Call& call, int64_t targetId, int64_t score);

}  // namespace server

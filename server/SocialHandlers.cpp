// SocialHandlers: tasks and their rewards, sharing and praise, gifts, notices, feedback to the
// operators and the screenshot upload.
#include "server/Crypto.h"
#include "server/Game.h"
#include "server/Replies.h"

#include <httplib.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace server {

namespace {

// The values are the task_type numbers used in requests, replies and task_rewards rows, and they
// index the nine-slot arrays below, whose slot 0 stays unused. The first six also follow the
// column order of the query in taskProgress, so renumbering a member would tie stored rewards and
// progress to another task.
enum TaskType {
  dailyLogin = 1,
  bigWinner,
  corpseFlower,
  lineTask,
  scoreTask,
  strengthen,
  share,
  praise
};

// The query has no date condition, so the result is the running total of the account's marks of
// this kind, not whether today is marked.
int64_t dailyMarks(Call& call, const char* kind) {
  Statement read =
      call.db.prepare("SELECT COUNT(*) FROM daily_marks WHERE acct_id = ? AND kind = ?");
  read.bind(call.accountId).bind(kind);
  // COUNT(*) yields a row even when nothing matches, so the result of step needs no check and an
  // account without marks reads 0.
  read.step();
  return read.integer(0);
}

// The server's own progress of each task, from its records.
std::array<int64_t, 9> taskProgress(Call& call) {
  std::array<int64_t, 9> progress{};
  Statement read = call.db.prepare(
      "SELECT login_days, winner, total_mushrooms, total_lines, hiscore, total_rolls "
      "FROM accounts WHERE id = ?");
  read.bind(call.accountId);
  if (!read.step()) throw Refusal{status::notFound};
  // Column i lands in slot i + 1: login_days (column 0) becomes dailyLogin (1) and total_rolls
  // (column 5) becomes strengthen (6). A column added or moved in the SELECT must keep this match
  // with TaskType.
  for (int i = 0; i < 6; ++i) progress[i + 1] = read.integer(i);
  progress[share] = dailyMarks(call, "share");
  progress[praise] = dailyMarks(call, "praise");
  return progress;
}

// Holds, for each task, the highest level already paid out, as taskReward stores it, and not a
// number of claims, despite the column name. A task without a row stays 0, so its first positive
// level is next.
std::array<int64_t, 9> taskRewarded(Call& call) {
  std::array<int64_t, 9> rewarded{};
  Statement read =
      call.db.prepare("SELECT task_type, reward_count FROM task_rewards WHERE acct_id = ?");
  read.bind(call.accountId);
  while (read.step()) {
    const int64_t type = read.integer(0);
    // A stored type outside 1 to 8 is skipped, because it would write to the unused slot or past
    // the end of the array.
    if (type >= 1 && type <= 8) rewarded[type] = read.integer(1);
  }
  return rewarded;
}

// The next target of a task above the level already rewarded, or -1 when all are taken.
int nextTarget(const Settings& settings, int type, int64_t rewarded, int* amount) {
  const auto& levels = settings.taskLevels[type];
  // Takes the first level above the rewarded one, so the levels must be listed in ascending order.
  // With levels 10, 50, 100 and 10 already rewarded, it returns 50 and sets the amount at the same
  // index, 1. Each task therefore needs as many amounts as levels.
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] > rewarded) {
      *amount = settings.taskAmounts[type][i];
      return levels[i];
    }
  }
  // The amount is left untouched here, so callers must test the result before they use it.
  return -1;
}

// Sends raw progress and the rewarded level side by side for all eight tasks. It does not work out
// which rewards are ready; taskCountReply does that.
nlohmann::json taskList(Call& call) {
  const auto progress = taskProgress(call);
  const auto rewarded = taskRewarded(call);
  nlohmann::json done = nlohmann::json::array(), given = nlohmann::json::array();
  for (int t = 1; t <= 8; ++t) {
    done.push_back({{"task_type", t}, {"count", progress[t]}});
    given.push_back({{"task_type", t}, {"reward_count", rewarded[t]}});
  }
  return {{"status", status::ok}, {"complete_tasks", done}, {"reward_tasks", given}};
}

// Pays one level per request, in order, even when progress has passed several. With levels 10, 50,
// 100, nothing rewarded and progress 60, the client must claim 10 and then 50 in two calls.
// Progress comes from the server's records; the client's count only names the level it means to
// claim.
nlohmann::json taskReward(Call& call) {
  const int type = static_cast<int>(call.number("task_type", 1, 8));
  const int64_t count = call.number("count", 0, 1LL << 40);
  const auto progress = taskProgress(call);
  const auto rewarded = taskRewarded(call);
  int amount = 0;
  const int target = nextTarget(call.settings, type, rewarded[type], &amount);
  if (target < 0) throw Refusal{status::alreadyDone};
  // The count must equal the next target, which also stops a repeated claim: once level 10 is
  // stored the target is 50, so a second request for 10 is refused here.
  if (count != target) throw Refusal{status::amountMismatch};
  if (progress[type] < target) throw Refusal{status::notAllowed};
  // Read up front because the prestige and vitality branches leave the coins alone, while the
  // reply carries a balance in every case. The coin branch replaces it with the new balance.
  int64_t balance = coinsOf(call, call.accountId);
  if (type == bigWinner || type == corpseFlower || type == strengthen) {
    addPrestige(call, call.accountId, amount);
  } else if (type == share) {
    // Refused before the level is recorded below, so a player whose vitality is full keeps the
    // claim and can take the reward later.
    if (currentVitality(call, call.accountId).points >= call.settings.vitalityMax)
      throw Refusal{status::notAllowed};
    addVitality(call, call.accountId, amount);
  } else {
    balance = changeCoins(call, call.accountId, amount, "task reward",
                          "task " + std::to_string(type) + " level " + std::to_string(target));
  }
  // Stores the target itself as the new rewarded level, which is what moves nextTarget on to the
  // following one. The upsert keeps a single row per account and task, and relies on a unique key
  // over those two columns.
  call.db
      .prepare(
          "INSERT INTO task_rewards (acct_id, task_type, reward_count) VALUES (?, ?, ?) "
          "ON CONFLICT (acct_id, task_type) DO UPDATE SET reward_count = excluded.reward_count")
      .bind(call.accountId)
      .bind(type)
      .bind(target)
      .run();
  return {{"status", status::ok}, {"coin", balance}};
}

nlohmann::json taskCount(Call& call) { return taskCountReply(call); }

// The mark kind must stay the same string that taskProgress counts, or shares would stop adding to
// the share task. A second share on the same day is refused.
nlohmann::json dailyShare(Call& call) {
  if (!markOncePerDay(call, call.accountId, "share")) throw Refusal{status::alreadyDone};
  return {{"status", status::ok}};
}

nlohmann::json dailyPraise(Call& call) {
  if (!markOncePerDay(call, call.accountId, "praise")) throw Refusal{status::alreadyDone};
  return {{"status", status::ok}};
}

nlohmann::json giftList(Call& call) { return giftListReply(call); }

nlohmann::json gainGift(Call& call) {
  const int64_t id = call.number("id", 1, 1LL << 50);
  // The account id is part of the condition, so the id of another player's gift is answered like
  // one that does not exist or was already taken.
  Statement read =
      call.db.prepare("SELECT type, number FROM gifts WHERE id = ? AND acct_id = ? AND taken = 0");
  read.bind(id).bind(call.accountId);
  if (!read.step()) throw Refusal{status::notFound};
  const int type = static_cast<int>(read.integer(0));
  const int64_t number = read.integer(1);
  // The gift is claimed before anything is paid. The update repeats taken = 0, so if another claim
  // got there first no row changes and the request is refused without a payment.
  call.db.prepare("UPDATE gifts SET taken = 1 WHERE id = ? AND taken = 0").bind(id).run();
  if (call.db.changes() == 0) throw Refusal{status::alreadyDone};
  int64_t balance = coinsOf(call, call.accountId);
  if (type == 1)
    balance = changeCoins(call, call.accountId, number, "gift", "gift " + std::to_string(id));
  else if (type == 2)
    addPrestige(call, call.accountId, number);
  else if (type == 3)
    addVitality(call, call.accountId, static_cast<int>(std::min<int64_t>(number, 5)));
  // For prestige and vitality gifts the coin value is the unchanged balance read above, so the
  // reply has the same shape for each gift type.
  return {{"status", status::ok}, {"gain_id", id}, {"coin", balance}};
}

nlohmann::json notices(Call& call) {
  nlohmann::json data = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT id, title, content, version FROM notices ORDER BY version DESC, id DESC LIMIT 5");
  // Each notice is a positional array of id, title, content and version, not an object, so the
  // order of the values is part of the reply format.
  while (read.step())
    data.push_back(
        nlohmann::json::array({read.integer(0), read.text(1), read.text(2), read.integer(3)}));
  return {{"status", status::ok}, {"data", data}};
}

nlohmann::json feedback(Call& call) {
  // Two limits apply: 4096 is passed when the text is read, and feedbackMaxLength is then compared
  // with the length utf8Length reports, so multi-byte characters are not judged by their byte
  // count.
  const std::string content = call.text("content", 4096);
  const int length = utf8Length(content);
  if (length < 1 || length > call.settings.feedbackMaxLength) throw Refusal{status::badRequest};
  // Newline and tab are the only control characters let through; a carriage return is refused too.
  // The unsigned type matters: with a signed char, the bytes of multi-byte UTF-8 characters would
  // be negative and count as below 0x20.
  for (unsigned char c : content)
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) throw Refusal{status::badRequest};
  if (containsBannedWord(call.settings, content)) throw Refusal{status::bannedWord};
  // Comes after the content checks, so a text refused for its length, characters or words never
  // reaches the rate limit.
  rateLimit(call, call.accountId, "feedback", call.settings.feedbackMinIntervalSeconds);
  call.db.prepare("INSERT INTO feedback (acct_id, content, created) VALUES (?, ?, ?)")
      .bind(call.accountId)
      .bind(content)
      .bind(call.now)
      .run();
  return {{"status", status::ok}};
}

// Looks only at the leading bytes: FF D8 for JPEG or the eight-byte PNG signature. The size tests
// come first so that short data is not indexed past its end. The rest of the picture is not
// decoded.
bool looksLikePicture(const std::string& data) {
  const bool jpeg = data.size() > 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
                    static_cast<unsigned char>(data[1]) == 0xD8;
  const bool png = data.size() > 8 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
  return jpeg || png;
}

}  // namespace

// Counts tasks, not levels: a task whose progress has passed three unpaid levels still adds one,
// and goes on counting until its last reached level is claimed. It uses the same target and
// progress tests as taskReward, and the two must stay in step.
nlohmann::json taskCountReply(Call& call) {
  const auto progress = taskProgress(call);
  const auto rewarded = taskRewarded(call);
  int ready = 0;
  for (int t = 1; t <= 8; ++t) {
    int amount = 0;
    const int target = nextTarget(call.settings, t, rewarded[t], &amount);
    if (target >= 0 && progress[t] >= target) ++ready;
  }
  return {{"status", status::ok}, {"task_count", ready}};
}

// Lists only gifts not yet taken, so one claimed through gainGift is gone from the next reply. An
// account without gifts gets an empty array.
nlohmann::json giftListReply(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT id, type, number, gift_name, describe FROM gifts WHERE acct_id = ? AND taken = 0 "
      "ORDER BY id");
  read.bind(call.accountId);
  while (read.step())
    list.push_back({{"id", read.integer(0)},
                    {"type", read.integer(1)},
                    {"number", read.integer(2)},
                    {"gift_name", read.text(3)},
                    {"describe", read.text(4)}});
  return {{"status", status::ok}, {"list", list}};
}

// Each handler here except notices relies on call.accountId, which is why the routes are
// registered with Auth::required.
void addSocialRoutes(std::vector<Route>& routes) {
  routes.insert(routes.end(), {
                                  {"/task/get_task_list", Auth::required, taskList},
                                  {"/task/give_task_reward", Auth::required, taskReward},
                                  {"/task/get_task_count", Auth::required, taskCount},
                                  {"/task/facebook_daily_share", Auth::required, dailyShare},
                                  {"/task/facebook_praise", Auth::required, dailyPraise},
                                  {"/user/get_gift", Auth::required, giftList},
                                  {"/user/gain_gift", Auth::required, gainGift},
                                  {"/game/query_notice", Auth::required, notices},
                                  {"/mail/mail_to_gm", Auth::required, feedback},
                              });
}

// The handler keeps a reference to the server, which must therefore outlive the HTTP server's use
// of it. The folder string is copied into the lambdas, as the local variable is gone by the time a
// request arrives.
void installUploadRoutes(GameServer& server, httplib::Server& http) {
  namespace fs = std::filesystem;
  const std::string folder = (fs::path(server.dataDir()) / "uploads").string();
  // The upload carries no token line (the client sends only the account and the picture): it is
  // bounded by size, type and a per-account rate instead.
  http.Post("/api/upload/screenshot", [&server, folder](const httplib::Request& req,
                                                        httplib::Response& res) {
    server.serve(
        req, res, Auth::none,
        [folder](Call& call) -> nlohmann::json {
          if (!call.request.is_multipart_form_data() || !call.request.has_file("acct") ||
              !call.request.has_file("image"))
            throw Refusal{status::badRequest};
          const std::string acct = call.request.get_file_value("acct").content;
          const httplib::MultipartFormData image = call.request.get_file_value("image");
          if (acct.size() > 64 || image.content.empty() ||
              image.content.size() > static_cast<size_t>(call.settings.uploadMaxBytes) ||
              !looksLikePicture(image.content))
            throw Refusal{status::badRequest};
          Statement find = call.db.prepare("SELECT id FROM accounts WHERE acct = ?");
          find.bind(acct);
          if (!find.step()) throw Refusal{status::noSuchAccount};
          const int64_t accountId = find.integer(0);
          // The limit is kept per account id, so the lookup has to come first. It also runs before
          // the file is created, so a refused upload leaves nothing on disk.
          rateLimit(call, accountId, "upload", 10);
          // The file name is generated here and the name sent by the client is not used, so it
          // cannot steer where the picture is written.
          const std::string name = randomHex(12) + ".jpg";
          const std::string path = folder + "/" + name;
          // A picture whose row is not stored (a failed write or insert) is removed again, so
          // the folder holds only pictures the database knows of.
          struct WrittenFile {
            const std::string& path;
            bool kept = false;
            ~WrittenFile() {
              std::error_code ignored;
              if (!kept) fs::remove(path, ignored);
            }
          } written{path};
          {
            // The inner block closes the stream before the row is inserted. If the write throws,
            // the stream is also closed before the destructor of written removes the file.
            std::ofstream out(path, std::ios::binary);
            out.write(image.content.data(), static_cast<std::streamsize>(image.content.size()));
            if (!out) throw std::runtime_error("upload: cannot write the picture");
          }
          call.db.prepare("INSERT INTO uploads (acct_id, path, bytes, created) VALUES (?, ?, ?, ?)")
              .bind(accountId)
              .bind(name)
              .bind(static_cast<int64_t>(image.content.size()))
              .bind(call.now)
              .run();
          // Set only after the insert has run; an exception at any earlier point leaves it false
          // and the destructor deletes the picture.
          written.kept = true;
          return {{"status", status::ok}, {"image_path", "/uploads/" + name}};
        },
        static_cast<size_t>(server.settings().uploadMaxBytes) + 16384);
  });
  // The mount matches the image_path in the reply: the row stores just the file name, and
  // "/uploads/" plus that name is the address under which it is served.
  http.set_mount_point("/uploads", folder);
}

}  // namespace server

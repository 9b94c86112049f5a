// CReplayRecord: the replay file's bytes (CReplayRecord.h). Layout, little-endian throughout:
//   "TRPL", version u32, the file's length u32, mission i32, start seconds i64, start microseconds
//   i32, seed i64, frames u32, step count u32, input count u32, reply count u32, (version 2: the
//   match section's length u32,) final state (5 × i32, digest u64), (version 2: the match section,
//   see writeMatch,) steps (frame u32, seconds f32), inputs (frame u32, during u8, kind u8, points
//   u8, finger i32, x f32, y f32), replies (frame u32, order u32, succeeded u8, code i32, body and
//   error text each as length u32 and bytes), then the CRC-32 of every byte before it.
// Packed, the same bytes follow "TRPZ" and their length u32 as one zlib stream.
#include "app/CReplayRecord.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Touch.h"

namespace {

constexpr char kMagic[4] = {'T', 'R', 'P', 'L'};
constexpr char kPackedMagic[4] = {'T', 'R', 'P', 'Z'};
constexpr size_t kHeaderBytes = 4 + 4 + 4 + 4 + 8 + 4 + 8 + 4 + 4 + 4 + 4 + 5 * 4 + 8;
constexpr size_t kMatchLengthBytes = 4;  // version 2's header is longer by the section's length
// The match section without its two tool lists (each a count u8 and that many i32).
constexpr size_t kMatchFixedBytes =
    3 * 4 + tagReplayMatch::kNumbers * 4 + 4 + 1 + 1 + 4 * 4 + 2 * 4 + 2 * 4 + 3 * 4;
constexpr size_t kLengthAt = 8;
constexpr size_t kStepBytes = 8;
constexpr size_t kInputBytes = 4 + 3 + 4 + 4 + 4;
constexpr size_t kReplyBytes = 4 + 4 + 1 + 4 + 4 + 4;  // without its texts

uint32_t crc32(const char* data, size_t size) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<unsigned char>(data[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void u(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_ += static_cast<char>((value >> (8 * i)) & 0xff);
  }
  void f(float value) {
    uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    u(raw, 4);
  }
  void text(const std::string& value) {
    u(value.size(), 4);
    out_ += value;
  }

 private:
  std::string& out_;
};

class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  uint64_t u(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      value |= uint64_t{static_cast<unsigned char>(in_[at_ + i])} << (8 * i);
    }
    at_ += static_cast<size_t>(bytes);
    return value;
  }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(u(4))); }
  float f() {
    const uint32_t raw = static_cast<uint32_t>(u(4));
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }
  // A length-prefixed text, when it ends before `end`.
  bool text(std::string& value, size_t end) {
    if (at_ + 4 > end) return false;
    const uint64_t length = u(4);
    if (length > CReplayRecord::kMaxReplyBytes || at_ + length > end) return false;
    value.assign(in_, at_, static_cast<size_t>(length));
    at_ += static_cast<size_t>(length);
    return true;
  }
  size_t at() const { return at_; }

 private:
  const std::string& in_;
  size_t at_ = 4;  // past the magic
};

size_t matchBytes(const tagReplayMatch& match) {
  return kMatchFixedBytes + 4 * (match.carriedTools.size() + match.freeTools.size());
}

// gameKind, matchId, level, the numbers, carriedCount, the carried tools, the free tools, the
// strengthen ids and their changed flag, the two one-time tips, phrase and mask, then the end's
// line mines, phrase, mask.
void writeMatch(Writer& w, const tagReplayMatch& match) {
  for (int32_t value : {match.gameKind, match.matchId, match.level}) {
    w.u(static_cast<uint32_t>(value), 4);
  }
  for (int32_t value : match.numbers) w.u(static_cast<uint32_t>(value), 4);
  w.u(match.carriedCount, 4);
  for (const std::vector<int32_t>* tools : {&match.carriedTools, &match.freeTools}) {
    w.u(tools->size(), 1);
    for (int32_t tool : *tools) w.u(static_cast<uint32_t>(tool), 4);
  }
  for (int32_t id : match.strengthenIds) w.u(static_cast<uint32_t>(id), 4);
  for (int32_t value :
       {match.strengthenChanged, match.firstStepMine, match.firstWrongSign, match.phrase}) {
    w.u(static_cast<uint32_t>(value), 4);
  }
  w.u(match.glyphMask, 4);
  w.u(static_cast<uint32_t>(match.endLineMines), 4);
  w.u(static_cast<uint32_t>(match.endPhrase), 4);
  w.u(match.endGlyphMask, 4);
}

// The section of `length` bytes at the reader; false when its lists do not fill it exactly.
bool readMatch(Reader& r, size_t length, tagReplayMatch& match) {
  if (length < kMatchFixedBytes) return false;
  const size_t end = r.at() + length;
  match.gameKind = r.i32();
  match.matchId = r.i32();
  match.level = r.i32();
  for (int32_t& value : match.numbers) value = r.i32();
  match.carriedCount = static_cast<uint32_t>(r.u(4));
  size_t listed = 0;
  for (std::vector<int32_t>* tools : {&match.carriedTools, &match.freeTools}) {
    const size_t count = static_cast<size_t>(r.u(1));
    listed += count;
    if (count > tagReplayMatch::kMaxTools || kMatchFixedBytes + 4 * listed > length) return false;
    tools->resize(count);
    for (int32_t& tool : *tools) tool = r.i32();
  }
  for (int32_t& id : match.strengthenIds) id = r.i32();
  match.strengthenChanged = r.i32();
  match.firstStepMine = r.i32();
  match.firstWrongSign = r.i32();
  match.phrase = r.i32();
  match.glyphMask = static_cast<uint32_t>(r.u(4));
  match.endLineMines = r.i32();
  match.endPhrase = r.i32();
  match.endGlyphMask = static_cast<uint32_t>(r.u(4));
  return r.at() == end;
}

}  // namespace

std::string CReplayRecord::serialize() const {
  std::string out(kMagic, sizeof kMagic);
  out.reserve(kHeaderBytes + kMatchLengthBytes + (hasMatch ? matchBytes(match) : 0) +
              steps.size() * kStepBytes + inputs.size() * kInputBytes + 4);
  Writer w(out);
  w.u(kVersion, 4);
  w.u(0, 4);  // the length, filled in below
  w.u(static_cast<uint32_t>(mission), 4);
  w.u(static_cast<uint64_t>(startSeconds), 8);
  w.u(static_cast<uint32_t>(startMicroseconds), 4);
  w.u(static_cast<uint64_t>(seed), 8);
  w.u(frames, 4);
  w.u(steps.size(), 4);
  w.u(inputs.size(), 4);
  w.u(replies.size(), 4);
  w.u(hasMatch ? matchBytes(match) : 0, 4);
  for (int value : {final.score, final.lives, final.result, final.rowsRemoved, final.finished}) {
    w.u(static_cast<uint32_t>(value), 4);
  }
  w.u(final.boardDigest, 8);
  if (hasMatch) writeMatch(w, match);
  for (const tagReplayStep& step : steps) {
    w.u(step.frame, 4);
    w.f(step.seconds);
  }
  for (const tagReplayInput& input : inputs) {
    w.u(input.frame, 4);
    w.u(input.duringFrame, 1);
    w.u(input.kind, 1);
    w.u(input.points, 1);
    w.u(static_cast<uint32_t>(input.finger), 4);
    w.f(input.x);
    w.f(input.y);
  }
  for (const tagReplayReply& reply : replies) {
    w.u(reply.frame, 4);
    w.u(reply.order, 4);
    w.u(reply.succeeded, 1);
    w.u(static_cast<uint32_t>(reply.responseCode), 4);
    w.text(reply.body);
    w.text(reply.errorText);
  }
  const uint32_t length = static_cast<uint32_t>(out.size() + 4);
  for (size_t i = 0; i < 4; ++i) out[kLengthAt + i] = static_cast<char>((length >> (8 * i)) & 0xff);
  w.u(crc32(out.data(), out.size()), 4);
  return out;
}

bool CReplayRecord::parse(const std::string& bytes, std::string& error) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a replay file";
    return false;
  }
  if (bytes.size() < kHeaderBytes + 4) {
    error = "replay file cut short: " + std::to_string(bytes.size()) + " bytes, no whole header";
    return false;
  }
  Reader r(bytes);
  const uint32_t version = static_cast<uint32_t>(r.u(4));
  if (version < 1 || version > kVersion) {
    error = "replay file of version " + std::to_string(version) + ", this game reads 1 to " +
            std::to_string(kVersion);
    return false;
  }
  const size_t headerBytes = kHeaderBytes + (version >= 2 ? kMatchLengthBytes : 0);
  if (bytes.size() < headerBytes + 4) {
    error = "replay file cut short: " + std::to_string(bytes.size()) + " bytes, no whole header";
    return false;
  }
  // The length written at the start tells a cut file from a damaged one.
  const uint64_t length = r.u(4);
  if (bytes.size() != length) {
    error = "replay file " + std::string(bytes.size() < length ? "cut short" : "too long") + ": " +
            std::to_string(bytes.size()) + " bytes of " + std::to_string(length);
    return false;
  }
  CReplayRecord read;
  read.mission = r.i32();
  read.startSeconds = static_cast<int64_t>(r.u(8));
  read.startMicroseconds = r.i32();
  read.seed = static_cast<int64_t>(r.u(8));
  read.frames = static_cast<uint32_t>(r.u(4));
  const uint64_t stepCount = r.u(4);
  const uint64_t inputCount = r.u(4);
  const uint64_t replyCount = r.u(4);
  const uint64_t matchLength = version >= 2 ? r.u(4) : 0;
  if (read.frames > kMaxFrames || stepCount > kMaxEntries || inputCount > kMaxEntries ||
      replyCount > kMaxEntries || matchLength > kMaxReplyBytes) {
    error = "replay file damaged: " + std::to_string(read.frames) + " frames, " +
            std::to_string(stepCount) + " steps, " + std::to_string(inputCount) + " inputs";
    return false;
  }
  // The replies' texts vary in length: the fixed parts give the least a whole file holds.
  const uint64_t least = headerBytes + matchLength + stepCount * kStepBytes +
                         inputCount * kInputBytes + replyCount * kReplyBytes + 4;
  if (bytes.size() < least) {
    error = "replay file cut short: " + std::to_string(bytes.size()) + " bytes, at least " +
            std::to_string(least) + " expected";
    return false;
  }
  const size_t end = bytes.size() - 4;
  uint32_t stored = 0;
  for (size_t i = 0; i < 4; ++i) {
    stored |= uint32_t{static_cast<unsigned char>(bytes[end + i])} << (8 * i);
  }
  if (stored != crc32(bytes.data(), end)) {
    error = "replay file damaged: its checksum does not match";
    return false;
  }
  read.final.score = r.i32();
  read.final.lives = r.i32();
  read.final.result = r.i32();
  read.final.rowsRemoved = r.i32();
  read.final.finished = r.i32();
  read.final.boardDigest = r.u(8);
  read.hasMatch = matchLength > 0;
  if (read.hasMatch && !readMatch(r, static_cast<size_t>(matchLength), read.match)) {
    error = "replay file damaged: its match section does not add up";
    return false;
  }
  read.steps.resize(stepCount);
  for (tagReplayStep& step : read.steps) {
    step.frame = static_cast<uint32_t>(r.u(4));
    step.seconds = r.f();
  }
  read.inputs.resize(inputCount);
  for (tagReplayInput& input : read.inputs) {
    input.frame = static_cast<uint32_t>(r.u(4));
    input.duringFrame = static_cast<uint8_t>(r.u(1));
    input.kind = static_cast<uint8_t>(r.u(1));
    input.points = static_cast<uint8_t>(r.u(1));
    input.finger = r.i32();
    input.x = r.f();
    input.y = r.f();
    if (input.kind > static_cast<uint8_t>(engine::InputKind::Menu)) {
      error = "replay file damaged: an input of unknown kind " + std::to_string(input.kind);
      return false;
    }
  }
  read.replies.resize(replyCount);
  for (tagReplayReply& reply : read.replies) {
    if (r.at() + kReplyBytes > end) {
      error = "replay file damaged: a reply runs past the end";
      return false;
    }
    reply.frame = static_cast<uint32_t>(r.u(4));
    reply.order = static_cast<uint32_t>(r.u(4));
    reply.succeeded = static_cast<uint8_t>(r.u(1));
    reply.responseCode = r.i32();
    if (!r.text(reply.body, end) || !r.text(reply.errorText, end)) {
      error = "replay file damaged: a reply runs past the end";
      return false;
    }
  }
  if (r.at() != end) {
    error = "replay file damaged: " + std::to_string(end - std::min(end, r.at())) +
            " bytes after the last reply";
    return false;
  }
  *this = std::move(read);
  return true;
}

std::string CReplayRecord::pack() const {
  const std::string plain = serialize();
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::string out(kPackedMagic, sizeof kPackedMagic);
  Writer(out).u(plain.size(), 4);
  const size_t at = out.size();
  out.resize(at + size);
  if (compress2(reinterpret_cast<Bytef*>(out.data() + at), &size,
                reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  out.resize(at + size);
  return out;
}

bool CReplayRecord::unpack(const std::string& packed, std::string& error) {
  if (packed.size() < 8 || std::memcmp(packed.data(), kPackedMagic, sizeof kPackedMagic) != 0) {
    error = "not a packed replay";
    return false;
  }
  if (packed.size() > kMaxPackedBytes) {
    error = "packed replay too large: " + std::to_string(packed.size()) + " bytes";
    return false;
  }
  Reader r(packed);
  const uint64_t length = r.u(4);
  // The length is the packer's word: it is held to the bound before anything is allocated.
  if (length > kMaxUnpackedBytes) {
    error = "packed replay damaged: it claims " + std::to_string(length) + " bytes";
    return false;
  }
  std::string plain(static_cast<size_t>(length), '\0');
  uLongf size = static_cast<uLongf>(length);
  const int result = uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                                reinterpret_cast<const Bytef*>(packed.data() + 8),
                                static_cast<uLong>(packed.size() - 8));
  if (result != Z_OK || size != length) {
    error = "packed replay cut short or damaged (zlib " + std::to_string(result) + ")";
    return false;
  }
  return parse(plain, error);
}

// CReplayRecord's match section and packed form: a match record comes back whole, a file of
// version 1 (missions, before match boards were recorded) is still read, and a packed replay
// that is cut, damaged or claims too much is refused by name.
#include "app/CReplayRecord.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// The one sample record behind all the tests. Its fields hold mostly different, non-zero values,
// so that a field lost or swapped in the packed form shows up in the comparison.
CReplayRecord matchRecord() {
  CReplayRecord record;
  record.seed = 1234567;
  record.startSeconds = 1800000000;
  record.frames = 3;
  record.steps = {{0, 1.0f / 60}};
  record.inputs = {{1, 0, 0, 1, 7, 100.5f, 200.25f}, {2, 1, 2, 1, 7, 101, 180}};
  record.replies = {{1, 0, 1, 200, "{\"status\":0}", ""}};
  record.final = {4200, 2, 0, 31, 1, 0x0123456789abcdefull};
  record.hasMatch = true;
  tagReplayMatch& match = record.match;
  match.gameKind = 3;
  match.matchId = 77;
  match.level = 12;
  // Each slot gets its own value (0, 3, 6 and so on), so a shifted or swapped slot cannot pass
  // unnoticed.
  for (int i = 0; i < tagReplayMatch::kNumbers; ++i) match.numbers[static_cast<size_t>(i)] = i * 3;
  match.carriedTools = {2, 5, 9};
  match.carriedCount = 2;
  match.freeTools = {4};
  match.strengthenIds = {1, 14, 15};
  match.strengthenChanged = 1;
  match.firstStepMine = 1;
  match.phrase = 3;
  match.glyphMask = 0x5;
  match.endLineMines = 6;
  match.endPhrase = 3;
  match.endGlyphMask = 0x7;
  return record;
}

// Overwrites four bytes in place, lowest byte first: 9 becomes 09 00 00 00. The string must
// already reach at + 4, as nothing is appended.
void putU32(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A version 1 file as the game wrote it before: no match section and no length of one.
std::string versionOneBytes(const CReplayRecord& mission) {
  // The record passed in must have no match. Then the section itself is empty, and its four-byte
  // length is all that has to be cut out.
  std::string bytes = mission.serialize();
  // The sum of the field sizes that come before the match length, which puts it at byte 52.
  constexpr size_t kMatchLengthAt = 4 + 4 + 4 + 4 + 8 + 4 + 8 + 4 + 4 + 4 + 4;
  bytes.erase(kMatchLengthAt, 4);
  // Drops the old checksum from the end; it no longer fits the bytes once the header is changed.
  bytes.resize(bytes.size() - 4);
  putU32(bytes, 4, 1);
  // The stored size counts the whole file, so the 4 adds the checksum that is not yet back in
  // place.
  putU32(bytes, 8, static_cast<uint32_t>(bytes.size() + 4));
  // The checksum covers everything before it, version and size included, so it can be worked out
  // only after both have been rewritten.
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  bytes.resize(bytes.size() + 4);
  putU32(bytes, bytes.size() - 4, static_cast<uint32_t>(crc));
  return bytes;
}

// Inputs and replies are compared by their number, the final state and the match by their whole
// value. The mission number is left to the caller.
void expectSame(const CReplayRecord& read, const CReplayRecord& written) {
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.frames, written.frames);
  EXPECT_EQ(read.inputs.size(), written.inputs.size());
  EXPECT_EQ(read.replies.size(), written.replies.size());
  EXPECT_EQ(read.final, written.final);
  EXPECT_EQ(read.hasMatch, written.hasMatch);
  EXPECT_EQ(read.match, written.match);
}

}  // namespace

TEST(CReplayRecordTest, AMatchRecordComesBackWholePlainAndPacked) {
  const CReplayRecord written = matchRecord();
  std::string error;
  CReplayRecord plain;
  ASSERT_TRUE(plain.parse(written.serialize(), error)) << error;
  expectSame(plain, written);
  CReplayRecord unpacked;
  const std::string packed = written.pack();
  ASSERT_FALSE(packed.empty());
  EXPECT_LT(packed.size(), written.serialize().size());
  ASSERT_TRUE(unpacked.unpack(packed, error)) << error;
  expectSame(unpacked, written);
}

TEST(CReplayRecordTest, AVersionOneMissionFileIsStillRead) {
  CReplayRecord mission = matchRecord();
  // Version 1 has no place for a match, so the flag and the data are both cleared; the record read
  // back must equal this one.
  mission.hasMatch = false;
  mission.match = {};
  mission.mission = 4;
  std::string error;
  CReplayRecord read;
  ASSERT_TRUE(read.parse(versionOneBytes(mission), error)) << error;
  EXPECT_EQ(read.mission, 4);
  expectSame(read, mission);
  // A version this game does not know is named as such.
  std::string future = mission.serialize();
  // Only the version changes and the checksum is left stale, so the version must be reported ahead
  // of any checksum mismatch.
  putU32(future, 4, 9);
  EXPECT_FALSE(read.parse(future, error));
  EXPECT_NE(error.find("version 9"), std::string::npos) << error;
}

TEST(CReplayRecordTest, ACutDamagedOrOverlargePackedReplayIsRefusedByName) {
  const std::string packed = matchRecord().pack();
  std::string damaged = packed;
  // XOR with a non-zero value always changes the byte, whatever it held before.
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
  std::string claimsTooMuch = packed;
  // Bytes 4 to 7 hold the claimed unpacked length, here one more than the bound.
  putU32(claimsTooMuch, 4, static_cast<uint32_t>(CReplayRecord::kMaxUnpackedBytes + 1));
  // A zlib stream of zeros far larger than any record: it must stop at the claimed length.
  const std::string zeros(CReplayRecord::kMaxUnpackedBytes * 2, '\0');
  // Holds the room available at first; compress() then replaces it with the length it really
  // wrote, which is why the string is resized a second time.
  uLongf bombSize = compressBound(static_cast<uLong>(zeros.size()));
  // The first 8 bytes come from a real packed replay, so the header is valid and claims the length
  // of the small record, not that of the zeros.
  std::string bomb(packed, 0, 8);
  bomb.resize(8 + bombSize);
  compress(reinterpret_cast<Bytef*>(bomb.data() + 8), &bombSize,
           reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(zeros.size()));
  bomb.resize(8 + bombSize);
  // Each row pairs an input with a piece of text that the error must contain. The last row is
  // kMaxPackedBytes + 4 bytes long, over the limit by the length of its opening "TRPZ".
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "not a packed replay"},
      {"plain record", matchRecord().serialize(), "not a packed replay"},
      {"cut in half", packed.substr(0, packed.size() / 2), "cut short or damaged"},
      {"one byte flipped", damaged, "damaged"},
      {"claims more than the bound", claimsTooMuch, "claims"},
      {"unpacks past its length", bomb, "cut short or damaged"},
      {"too large to carry", std::string("TRPZ") + std::string(CReplayRecord::kMaxPackedBytes, 'x'),
       "too large"},
  };
  for (const auto& each : cases) {
    // A fresh record for each case, so the hasMatch check below shows that this refused input did
    // not leave a match behind.
    CReplayRecord read;
    std::string error;
    EXPECT_FALSE(read.unpack(each.bytes, error)) << each.name;
    EXPECT_NE(error.find(each.message), std::string::npos) << each.name << ": " << error;
    EXPECT_FALSE(read.hasMatch) << each.name;
  }
}

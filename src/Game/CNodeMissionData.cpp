// CNodeMissionData: reading, writing and resizing mission maps (CNodeMissionData.h). A damaged
// file is refused before anything is allocated from its header, and writes go through a
// temporary file renamed into place, so a cut write never leaves half a map behind.
#include "Game/CNodeMissionData.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {

constexpr const char* kDefaultName = "mission.dat";

// The little-endian 32-bit int at `offset`, when the bytes hold it.
bool readInt(const std::vector<uint8_t>& bytes, size_t offset, int& value) {
  if (bytes.size() < offset + 4) return false;
  const uint32_t raw = uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                       uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
  // The bytes are joined as unsigned, so a top byte of 0x80 or more comes out as a negative int,
  // which the size check then refuses.
  value = static_cast<int32_t>(raw);
  return true;
}

// The inverse of readInt, lowest byte first. Going through uint32_t keeps the shifts well defined
// for negative values: −1 becomes four FF bytes.
void appendInt(std::string& bytes, int value) {
  const uint32_t raw = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((raw >> shift) & 0xff);
}

}  // namespace

// Negative sizes become 0, but the mine count is stored unchecked, so the result need not pass
// isValidSize.
CNodeMissionData CNodeMissionData::create(int mapWidth, int mapHeight, int mines) {
  CNodeMissionData map;
  map.width = mapWidth > 0 ? mapWidth : 0;
  map.height = mapHeight > 0 ? mapHeight : 0;
  map.mineCount = mines;
  map.data.assign(static_cast<size_t>(map.width) * map.height, eNMT_Closed);
  return map;
}

std::unique_ptr<CNodeMissionData> CNodeMissionData::createWithFileName(const char* name) {
  auto map = std::make_unique<CNodeMissionData>();
  if (!map->load(name)) return nullptr;
  return map;
}

bool CNodeMissionData::isValidSize(int mapWidth, int mapHeight, int mines, size_t cellBytes) {
  if (mapWidth < 1 || mapWidth > kMaxWidth || mapHeight < 1 || mapHeight > kMaxHeight) {
    return false;
  }
  // The range test above must come first: it bounds both factors before they are multiplied. A 10
  // × 10 map accepts 0 to 99 mines and 100 or more cell bytes; surplus bytes are no error.
  const int cells = mapWidth * mapHeight;
  return mines >= 0 && mines < cells && cellBytes >= static_cast<size_t>(cells);
}

bool CNodeMissionData::load(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  engine::FileUtils& files = engine::FileUtils::getInstance();
  const std::optional<std::vector<uint8_t>> read = files.getFileData(name);
  if (!read) {
    engine::log("read mission file %s failed!!!\n", name);
    return false;
  }
  const std::vector<uint8_t>& bytes = *read;
  // The writable copy is kept for the editor; the map itself is parsed from the bytes read, so
  // a copy that cannot be written costs nothing but the copy.
  engine::FileUtils::writeFileAtomically(files.getWritablePath() + name,
                                         std::string(bytes.begin(), bytes.end()));
  return parse(bytes, name);
}

bool CNodeMissionData::parse(const std::vector<uint8_t>& bytes, const char* name) {
  int mapWidth = 0;
  int mapHeight = 0;
  int mines = 0;
  if (!readInt(bytes, 0, mapWidth)) {
    engine::log("read mission width failed!!!\n");
    return false;
  }
  if (!readInt(bytes, 4, mapHeight)) {
    engine::log("read mission height failed!!!\n");
    return false;
  }
  if (!readInt(bytes, 8, mines)) {
    engine::log("read mission mine failed!!!\n");
    return false;
  }
  // Must follow the three reads: they prove 12 bytes are there, and this unsigned subtraction
  // would wrap on a shorter file.
  const size_t cellBytes = bytes.size() - kHeaderBytes;
  const bool sizeInRange =
      mapWidth >= 1 && mapWidth <= kMaxWidth && mapHeight >= 1 && mapHeight <= kMaxHeight;
  // Only a size in range is multiplied here, so a negative or huge header falls through to
  // isValidSize and gets the header message instead.
  if (sizeInRange && cellBytes < static_cast<size_t>(mapWidth) * mapHeight) {
    engine::log("read mission buffer failed!!!\n");
    return false;
  }
  if (!isValidSize(mapWidth, mapHeight, mines, cellBytes)) {
    engine::log("read mission header invalid!!! (%d x %d, %d mines)\n", mapWidth, mapHeight, mines);
    return false;
  }
  // Members change only after every check has passed, so a refused file leaves the map as it was.
  // The name is kept for a later save(nullptr).
  fileName = name;
  width = mapWidth;
  height = mapHeight;
  mineCount = mines;
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes);
  // Copies just the cells the header asks for: a 9 × 10 map followed by 95 bytes keeps 90.
  data.assign(first, first + static_cast<std::ptrdiff_t>(mapWidth) * mapHeight);
  return true;
}

// Field order and widths must match what parse reads at offsets 0, 4 and 8.
std::string CNodeMissionData::serialize() const {
  std::string bytes;
  bytes.reserve(kHeaderBytes + data.size());
  appendInt(bytes, width);
  appendInt(bytes, height);
  appendInt(bytes, mineCount);
  bytes.append(data.begin(), data.end());
  return bytes;
}

bool CNodeMissionData::save(const char* name) const {
  // Null means the name the map was loaded under; an empty name, given or remembered, falls to the
  // default.
  std::string target = name != nullptr ? name : fileName;
  if (target.empty()) target = kDefaultName;
  const std::string path = engine::FileUtils::getInstance().getWritablePath() + target;
  return engine::FileUtils::writeFileAtomically(path, serialize());
}

void CNodeMissionData::extend(int newHeight) {
  if (newHeight < 0) newHeight = 0;
  height = newHeight;
  // Cells are stored row by row, so a height change only touches the end: 7 wide, 10 to 12 rows
  // grows 70 cells to 84, the new 14 closed. Shrinking drops the bottom rows.
  data.resize(static_cast<size_t>(width) * height, eNMT_Closed);
}

void CNodeMissionData::resizeWidth(int newWidth) {
  if (newWidth < 0) newWidth = 0;
  if (newWidth == width) return;
  // A new width moves the start of every row after the first, so the cells are copied into a fresh
  // array. From width 5 to 7, cell (2, 3) goes from index 17 to 23.
  std::vector<unsigned char> resized(static_cast<size_t>(newWidth) * height, eNMT_Closed);
  const int kept = newWidth < width ? newWidth : width;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kept; ++x) {
      const size_t from = static_cast<size_t>(y) * width + x;
      // Where `data` is shorter than width × height, the cells it lacks stay closed.
      if (from < data.size()) resized[static_cast<size_t>(y) * newWidth + x] = data[from];
    }
  }
  // Set only after the copy, which still needs the old width as its read stride.
  width = newWidth;
  data = std::move(resized);
}

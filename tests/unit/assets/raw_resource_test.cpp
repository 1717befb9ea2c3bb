/*
 * Checks the lookup of embedded resources against the source file on disk: a known id and type
 * must give that file's exact bytes, and a lookup that finds nothing must return null and leave
 * the caller's size alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/raw_resource.h"

namespace {

// Gives an empty vector both when the variable is unset and when the file cannot be opened, so a
// caller has to check for that before comparing.
std::vector<char> ReadDataFile(const char* file) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  if (!root) return {};
  std::ifstream in(std::string(root) + "/data/" + file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RawResource, GivesTheEmbeddedBytesOfAnIdAndType) {
  std::vector<char> file = ReadDataFile("item_kelvane.x");
  ASSERT_FALSE(file.empty()) << "data/item_kelvane.x cannot be read";
  uint32_t size = 0;
  const void* bytes = LoadRawResource(139, "RCDATA", &size);
  ASSERT_NE(bytes, nullptr);
  ASSERT_EQ(size, file.size());
  EXPECT_EQ(std::memcmp(bytes, file.data(), size), 0);
  EXPECT_EQ(LoadRawResource(139, "RCDATA"), bytes) << "the same bytes every time, no size needed";
}

TEST(RawResource, MissingIdsAndWrongTypesGiveNoneAndLeaveTheSize) {
  struct Case {
    int32_t id;
    const char* type;
  };
  // 139 exists as RCDATA, as the test above shows, so its rows here fail on the type alone.
  const Case cases[] = {{161, "MUSIC"}, {139, "MUSIC"}, {160, "RCDATA"}, {-1, "RCDATA"}, {139, nullptr}, {139, ""}};
  for (const Case& c : cases) {
    uint32_t size = 12345;
    EXPECT_EQ(LoadRawResource(c.id, c.type, &size), nullptr) << c.id << " " << (c.type ? c.type : "(null)");
    EXPECT_EQ(size, 12345u);
  }
}

}  // namespace

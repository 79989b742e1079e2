// A file's size as searches and status report it follows the writes made
// to it, also when its folder's listing was read before the writes.
#include <gtest/gtest.h>

#include <vector>

#include "support/headless_system.h"
#include "win16.h"

namespace {

class SizeAfterWriteTest : public test::HeadlessSystemTest {};

TEST_F(SizeAfterWriteTest, SearchesAndStatusSeeTheBytesWritten) {
  std::vector<char> bytes(70000, 'x');
  DOSFILE *out = dos_fopen("C:\\WINDOWS\\DST.OA", "wb");
  ASSERT_NE(out, nullptr);
  struct find_t found;
  // The folder's listing is read while the file is still empty.
  ASSERT_EQ(_dos_findfirst("C:\\WINDOWS\\DST.OA", _A_NORMAL, &found), 0u);
  EXPECT_EQ(found.size, 0);
  ASSERT_EQ(dos_fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
  ASSERT_EQ(dos_fclose(out), 0);
  ASSERT_EQ(_dos_findfirst("C:\\WINDOWS\\DST.OA", _A_NORMAL, &found), 0u);
  EXPECT_EQ(found.size, 70000);
  struct dos_stat_t st;
  ASSERT_EQ(dos_stat("C:\\WINDOWS\\DST.OA", &st), 0);
  EXPECT_EQ(st.st_size, 70000);
}

}  // namespace

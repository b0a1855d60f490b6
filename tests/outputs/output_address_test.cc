#include <ZELTarkaSDK/OutputAddress.h>

#include <gtest/gtest.h>

namespace zel {
namespace {

void expectKind(const char* text, OutputKind kind) {
  const auto address = parseOutputAddress(text);
  ASSERT_TRUE(address) << text;
  EXPECT_EQ(address->kind, kind) << text;
}

TEST(OutputAddressTest, KnowsEachKind) {
  expectKind("a.mp4", OutputKind::mp4);
  expectKind("folder.x/A.MP4", OutputKind::mp4);
  expectKind("a.ts", OutputKind::ts);
  expectKind("a.flv", OutputKind::flv);
  expectKind("/tmp/a.m3u8", OutputKind::hls);
  expectKind("-", OutputKind::standardOutput);
  expectKind("rtmp://host/live/key", OutputKind::rtmp);
  expectKind("RTMP://host/live/key", OutputKind::rtmp);
  expectKind("srt://host:9000?latency=20", OutputKind::srt);
}

TEST(OutputAddressTest, RefusesEverythingElse) {
  for (const char* text : {"", "a", "a.avi", "mp4", ".mp4", "http://host/a.mp4", "rtmp://", "rtmp:///live", "srt://",
                           "a\n.mp4", "a.mp4/"}) {
    EXPECT_FALSE(parseOutputAddress(text)) << text;
  }
}

TEST(OutputAddressTest, NamesAServerWithoutItsSecrets) {
  EXPECT_EQ(parseOutputAddress("rtmp://user:word@host:1936/live/key?x")->name(), "rtmp://host:1936");
  EXPECT_EQ(parseOutputAddress("srt://host:9000?passphrase=secret")->name(), "srt://host:9000");
  EXPECT_EQ(parseOutputAddress("a.mp4")->name(), "a.mp4");
  EXPECT_EQ(parseOutputAddress("-")->name(), "standard output");
}

}  // namespace
}  // namespace zel

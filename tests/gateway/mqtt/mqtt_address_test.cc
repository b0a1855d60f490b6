#include "gateway/mqtt/mqtt_address.h"

#include <gtest/gtest.h>

namespace zel::gateway {
namespace {

TEST(MqttAddressTest, AHostIsEnough) {
  EXPECT_EQ(parseMqttAddress("mqtt://broker"), (MqttAddress{"broker", 1883, false, {}, {}}));
  EXPECT_EQ(parseMqttAddress("mqtts://broker/"), (MqttAddress{"broker", 8883, true, {}, {}}));
  EXPECT_EQ(parseMqttAddress("mqtt://[::1]:2000"), (MqttAddress{"::1", 2000, false, {}, {}}));
}

TEST(MqttAddressTest, UserAndPasswordArePercentDecoded) {
  EXPECT_EQ(parseMqttAddress("mqtt://me:p%40ss%3Aw%2F@broker:1884"),
            (MqttAddress{"broker", 1884, false, "me", "p@ss:w/"}));
  EXPECT_EQ(parseMqttAddress("mqtt://me@broker"), (MqttAddress{"broker", 1883, false, "me", {}}));
  EXPECT_EQ(parseMqttAddress("mqtt://me:@broker"), (MqttAddress{"broker", 1883, false, "me", ""}));
}

TEST(MqttAddressTest, AnythingElseIsNone) {
  for (const char* text : {"",
                           "broker",
                           "http://broker",
                           "mqtt://",
                           "mqtt://:1883",
                           "mqtt://broker:0",
                           "mqtt://broker:65536",
                           "mqtt://broker:",
                           "mqtt://broker:18x",
                           "mqtt://broker/path",
                           "mqtt://broker?x",
                           "mqtt://@broker",
                           "mqtt://:pass@broker",
                           "mqtt://a%2@broker",
                           "mqtt://a%zz@broker",
                           "mqtt://a%00@broker",
                           "mqtt://a%FF@broker",
                           "mqtt://[::1",
                           "mqtt://[]",
                           "mqtt://[::1]x",
                           "mqtt://bro ker",
                           "mqtt://bro\nker",
                           "MQTT//broker"})
    EXPECT_FALSE(parseMqttAddress(text)) << text;
  EXPECT_FALSE(parseMqttAddress("mqtt://" + std::string(994, 'a')));
  EXPECT_TRUE(parseMqttAddress("mqtt://" + std::string(993, 'a')));
}

TEST(MqttAddressTest, PeopleSeeNoPassword) {
  EXPECT_EQ(nameOf(*parseMqttAddress("mqtts://me:secret@broker")), "mqtts://broker:8883");
  EXPECT_EQ(nameOf(*parseMqttAddress("mqtt://[::1]")), "mqtt://[::1]:1883");
}

}  // namespace
}  // namespace zel::gateway

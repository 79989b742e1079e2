/*
 * Makes profile writes and then searches the system's trace text for the line each should leave,
 * and for the password, which must appear nowhere. The first test covers mainly accepted writes
 * and the second mainly refused ones, whose lines end with the reason. The trace is searched as
 * one text, so the order of the lines is not checked.
 */
#include <string>

#include "profile_fixture.h"
#include "win16/profile.h"

namespace test {
namespace {

class ProfileTraceTest : public ProfileTest {};

TEST_F(ProfileTraceTest, EachWriteIsTracedAndThePasswordNeverIs) {
  WritePrivateProfileString("Screen Saver.Orvanta", "LastPlayed", "3", "control.ini");
  WritePrivateProfileString("Screen Saver.Orvanta", "Shuffle", nullptr, "control.ini");
  WritePrivateProfileString("Screen Saver.Orvanta", nullptr, nullptr, "control.ini");
  WritePrivateProfileString("ScreenSaver", "Password", "S3CR3T", "control.ini");
  // Blanks and another case still name the same section and key, so the value must be hidden here
  // as well. The trace shows both names just as the caller gave them.
  WritePrivateProfileString(" screensaver ", "PASSWORD", "S3CR3T", "control.ini");
  WritePrivateProfileString("ScreenSaver", "Password", "S3CR3T\r\n", "control.ini");

  std::string trace = trace_text();
  // These are raw strings, so the doubled backslashes are really in the trace: it escapes the ones
  // in the path.
  const char *expected[] = {
      R"x(profile file="C:\\WINDOWS\\control.ini" section="Screen Saver.Orvanta" key="LastPlayed" value="3")x",
      R"x(profile file="C:\\WINDOWS\\control.ini" section="Screen Saver.Orvanta" key="Shuffle" deleted=1)x",
      R"x(profile file="C:\\WINDOWS\\control.ini" section="Screen Saver.Orvanta" deleted=1)x",
      R"x(profile file="C:\\WINDOWS\\control.ini" section="ScreenSaver" key="Password" value="(hidden)")x",
      R"x(profile file="C:\\WINDOWS\\control.ini" section=" screensaver " key="PASSWORD" value="(hidden)")x",
  };
  for (const char *line : expected) EXPECT_NE(trace.find(line), std::string::npos) << "missing: " << line;
  EXPECT_EQ(trace.find("S3CR3T"), std::string::npos) << trace;
  // Hiding touches the trace only; the file gets the real value. The second password write changed
  // the first one's line and kept its spelling, the refused third changed nothing, and the deleted
  // section left no trace in the file.
  EXPECT_EQ(bytes("control.ini"), "[ScreenSaver]\r\nPassword=S3CR3T\r\n");
}

TEST_F(ProfileTraceTest, ARefusedWriteIsTracedWithWhyAndThePasswordStaysHidden) {
  WritePrivateProfileString("ScreenSaver", "Password", "S3CR3T\r\n", "control.ini");
  WritePrivateProfileString("Screen Saver.Orvanta", "Mute=1", nullptr, "control.ini");
  WritePrivateProfileString("[Orvanta]", nullptr, nullptr, "control.ini");
  // The password key however it is spelt, the value in the name included.
  WritePrivateProfileString("ScreenSaver", "Password=", "S3CR3T", "control.ini");
  WritePrivateProfileString("ScreenSaver", "Password\r", "S3CR3T", "control.ini");
  // Here the password sits in the key name of a deletion. Whatever follows the word Password in
  // the key is replaced by "(hidden)".
  WritePrivateProfileString("ScreenSaver", "Password=S3CR3T", nullptr, "control.ini");
  // The section name carries the password this time. No line is expected for it below; it counts
  // for the search that must not find the password.
  WritePrivateProfileString("ScreenSaver]\r\nPassword=S3CR3T", "k", "v", "control.ini");
  // An accepted write to an unrelated section: a key name that merely contains "Password" is
  // enough to hide the value, and its line carries no error.
  WritePrivateProfileString("Other", "OldPassword", "S3CR3T", "control.ini");

  std::string trace = trace_text();
  const std::string why = R"x( error="refused: the name or value would change other lines")x";
  const std::string expected[] = {
      R"x(profile file="C:\\WINDOWS\\control.ini" section="ScreenSaver" key="Password" value="(hidden)")x" + why,
      R"x(profile file="C:\\WINDOWS\\control.ini" section="Screen Saver.Orvanta" key="Mute=1" deleted=1)x" + why,
      R"x(profile file="C:\\WINDOWS\\control.ini" section="[Orvanta]" deleted=1)x" + why,
      R"x(profile file="C:\\WINDOWS\\control.ini" section="ScreenSaver" key="Password(hidden)" value="(hidden)")x" +
          why,
      R"x(profile file="C:\\WINDOWS\\control.ini" section="ScreenSaver" key="Password(hidden)" deleted=1)x" + why,
      R"x(profile file="C:\\WINDOWS\\control.ini" section="Other" key="OldPassword" value="(hidden)")x",
  };
  for (const std::string &line : expected) EXPECT_NE(trace.find(line), std::string::npos) << "missing: " << line;
  EXPECT_EQ(trace.find("S3CR3T"), std::string::npos) << trace;
}

}  // namespace
}  // namespace test

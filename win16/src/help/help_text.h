// What the help window shows for a help file: the file itself when it is
// text, else a plain sentence that says why it cannot.
#pragma once

#include <string>
#include <string_view>

namespace win16 {

class Machine;

// The DOS path of a help file: a bare name lies in the Windows directory.
std::string help_file_path(const Machine &machine, std::string_view file);

struct HelpText {
  std::string text;  // Windows ANSI, lines ended by CR LF as an edit control wants them
  bool is_file = false;
};

// The text for the help file at dos_path.
HelpText help_text(const Machine &machine, const std::string &dos_path);

// Host bytes made ready for the edit control: UTF-8 turned into the ANSI
// set where it can be (else '?'), and bare LF line ends into CR LF.
// is_text is false, and the result empty, for bytes that are not text.
std::string to_edit_text(std::string_view bytes, bool &is_text);

}  // namespace win16

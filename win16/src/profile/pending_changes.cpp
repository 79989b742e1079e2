#include "profile/pending_changes.h"

#include <algorithm>

#include "profile/ini_line.h"
#include "profile/ini_text.h"
#include "strings/ansi_case.h"

namespace win16::profile {

namespace {

constexpr std::string_view kBreak = "\r\n";

std::string upper(std::string_view name) {
  std::string out(name);
  for (char &c : out) c = ansi::to_upper(c);
  return out;
}

}  // namespace

const PendingChanges::Key *PendingChanges::Section::find(std::string_view key) const {
  auto it = key_index.find(upper(key));
  return it == key_index.end() ? nullptr : &keys[it->second];
}

PendingChanges::Section &PendingChanges::section(std::string_view name) {
  name = trim_blanks(name);
  auto [it, added] = section_index_.emplace(upper(name), sections_.size());
  if (added) {
    Section s;
    s.name = std::string(name);
    sections_.push_back(std::move(s));
  }
  return sections_[it->second];
}

const PendingChanges::Section *PendingChanges::find(std::string_view name) const {
  auto it = section_index_.find(upper(trim_blanks(name)));
  return it == section_index_.end() ? nullptr : &sections_[it->second];
}

void PendingChanges::set(std::string_view section_name, std::string_view key, std::string_view value) {
  Section &s = section(section_name);
  if (!s.created) {
    s.created = ++clock_;
    // A section made anew takes the spelling of the write that makes it.
    s.name = std::string(trim_blanks(section_name));
  }
  key = trim_blanks(key);
  auto [it, added] = s.key_index.emplace(upper(key), s.keys.size());
  if (added) s.keys.push_back(Key{std::string(key), false, std::nullopt, 0});
  Key &k = s.keys[it->second];
  if (!k.value) {
    // A key added again after it went gets a new line, spelt anew.
    k.name = std::string(key);
    k.added = ++clock_;
  }
  k.value = std::string(value);
}

void PendingChanges::remove_key(std::string_view section_name, std::string_view key) {
  Section &s = section(section_name);
  key = trim_blanks(key);
  auto [it, added] = s.key_index.emplace(upper(key), s.keys.size());
  if (added) s.keys.push_back(Key{std::string(key), false, std::nullopt, 0});
  Key &k = s.keys[it->second];
  k.drop_old = true;
  k.value.reset();
}

void PendingChanges::remove_section(std::string_view section_name) {
  Section &s = section(section_name);
  s.cleared = true;
  s.created.reset();
  s.keys.clear();
  s.key_index.clear();
}

void PendingChanges::clear() {
  sections_.clear();
  section_index_.clear();
}

std::vector<const PendingChanges::Key *> PendingChanges::added_keys(const Section &s, const IniDocument *file) {
  std::vector<const Key *> out;
  for (const Key &k : s.keys)
    if (k.value && (s.cleared || k.drop_old || !file || !file->find_value(s.name, k.name))) out.push_back(&k);
  std::sort(out.begin(), out.end(), [](const Key *a, const Key *b) { return a->added < b->added; });
  return out;
}

std::vector<const PendingChanges::Section *> PendingChanges::added_sections(const IniDocument *file) const {
  std::vector<const Section *> out;
  for (const Section &s : sections_)
    if (s.created && (s.cleared || !file || !file->has_section(s.name))) out.push_back(&s);
  std::sort(out.begin(), out.end(), [](const Section *a, const Section *b) { return *a->created < *b->created; });
  return out;
}

bool PendingChanges::has_section(const IniDocument &file, std::string_view section) const {
  const Section *s = find(section);
  if (!s) return file.has_section(section);
  return s->created || (!s->cleared && file.has_section(section));
}

std::optional<std::string_view> PendingChanges::find_value(const IniDocument &file, std::string_view section,
                                                           std::string_view key) const {
  const Section *s = find(section);
  if (!s) return file.find_value(section, key);
  if (const Key *k = s->find(trim_blanks(key))) {
    if (!k->value) return std::nullopt;
    return value_as_read(*k->value);
  }
  if (s->cleared) return std::nullopt;
  return file.find_value(section, key);
}

std::vector<std::string_view> PendingChanges::key_names(const IniDocument &file, std::string_view section) const {
  const Section *s = find(section);
  if (!s) return file.key_names(section);
  std::vector<std::string_view> names;
  if (!s->cleared)
    for (std::string_view name : file.key_names(section)) {
      const Key *k = s->find(name);
      if (!k || !k->drop_old) names.push_back(name);
    }
  for (const Key *k : added_keys(*s, &file)) names.push_back(k->name);
  return names;
}

std::vector<std::string_view> PendingChanges::section_names(const IniDocument &file) const {
  std::vector<std::string_view> names;
  for (std::string_view name : file.section_names()) {
    const Section *s = find(name);
    if (!s || !s->cleared) names.push_back(name);
  }
  for (const Section *s : added_sections(&file)) names.push_back(s->name);
  return names;
}

std::optional<std::string> PendingChanges::apply(std::string_view bytes) const {
  if (empty()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() + 256);
  // The last line put out, for where the next one may go.
  bool any = false, broken = true, blank = false;
  auto put = [&](std::string_view text, size_t break_length, LineKind kind) {
    out.append(text.data(), text.size() + break_length);
    any = true;
    broken = break_length > 0;
    blank = kind == LineKind::Blank;
  };
  auto put_key = [&](std::string_view name, std::string_view value) {
    if (!broken) out += kBreak;
    out.append(name).append("=").append(value).append(kBreak);
    any = broken = true;
    blank = false;
  };

  std::vector<bool> met(sections_.size(), false);
  const Section *editing = nullptr;  // the first section of its name, being changed
  std::vector<bool> replaced;        // editing's keys changed where they are
  bool dropping = false;
  // Blank lines at the end of a section part it from the next one: new
  // keys go before them, so they are held until a line that is not blank.
  std::string held;
  bool held_broken = true;
  auto put_held = [&] {
    if (held.empty()) return;
    out += held;
    held.clear();
    any = blank = true;
    broken = held_broken;
  };
  auto close_section = [&] {
    if (editing)
      for (const Key *k : added_keys(*editing, nullptr))
        if (k->drop_old || !replaced[static_cast<size_t>(k - editing->keys.data())]) put_key(k->name, *k->value);
    put_held();
    editing = nullptr;
  };

  for (size_t pos = 0; pos < bytes.size();) {
    IniLine line = line_at(bytes, pos);
    pos += line.text.size() + line.break_length;
    if (line.kind == LineKind::Section) {
      close_section();
      const Section *s = find(line.name);
      dropping = s && s->cleared;
      if (dropping) continue;
      if (s && !met[static_cast<size_t>(s - sections_.data())]) {
        met[static_cast<size_t>(s - sections_.data())] = true;
        editing = s;
        replaced.assign(s->keys.size(), false);
      }
      put(line.text, line.break_length, line.kind);
      continue;
    }
    if (dropping) continue;
    if (!editing) {
      put(line.text, line.break_length, line.kind);
      continue;
    }
    if (line.kind == LineKind::Blank) {
      held.append(line.text.data(), line.text.size() + line.break_length);
      held_broken = line.break_length > 0;
      continue;
    }
    if (line.kind == LineKind::Key) {
      if (const Key *k = editing->find(line.name)) {
        if (k->drop_old) continue;
        size_t i = static_cast<size_t>(k - editing->keys.data());
        if (k->value && !replaced[i]) {
          replaced[i] = true;
          put_held();
          // The key keeps the spelling that the file gave it.
          put_key(line.name, *k->value);
          continue;
        }
      }
    }
    put_held();
    put(line.text, line.break_length, line.kind);
  }
  close_section();

  for (const Section *s : added_sections(nullptr)) {
    if (s->cleared || !met[static_cast<size_t>(s - sections_.data())]) {
      if (any) {
        if (!broken) out += kBreak;
        // A blank line parts the new section from what is above it.
        if (!blank) out += kBreak;
      }
      out.append("[").append(s->name).append("]").append(kBreak);
      any = broken = true;
      blank = false;
      for (const Key *k : added_keys(*s, nullptr)) put_key(k->name, *k->value);
    }
  }
  if (out == bytes) return std::nullopt;
  return out;
}

}  // namespace win16::profile

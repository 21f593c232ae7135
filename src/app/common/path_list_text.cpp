/*
 * Joins paths in list order, so "a" and "b" give "a\r\nb\r\n", with the last line ended too.
 */
#include "app/common/path_list_text.h"

#include "base/text_list.h"

namespace tessvar {

Text pathListText(const std::vector<Text>& paths) {
  if (paths.size() == 1) return paths.front();
  Text text;
  for (const Text& path : paths) {
    text += path;
    text += kLineEnd;
  }
  return text;
}

}  // namespace tessvar

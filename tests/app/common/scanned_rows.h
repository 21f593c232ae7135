#pragma once
// Rows as the window's scan adds them, with digests from libcrypto's one-shot calls: the
// reference a sum file's verdicts are judged against, made without the scan under test.

#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/common/row_reservations.h"
#include "base/text_list.h"
#include "scan/file_facts.h"
#include "support/one_shot_digest.h"

namespace tessvar::testing {

// One row per path that can be read, in order, as the scan shows it: name, the three digests in
// upper case, path. A path that cannot be read gets no row, as the scan gives none.
inline void appendScannedRows(ReservingResultTable& table, const TextList& paths) {
  for (const Text& path : paths.items()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const RowKey key = table.appendKeyedRow().key;
    table.setKeyedCellText(key, columnIndex(ResultColumn::Name), fileNameFromPath(path));
    table.setKeyedCellText(key, columnIndex(ResultColumn::Md5), oneShotDigest(EVP_md5(), bytes));
    table.setKeyedCellText(key, columnIndex(ResultColumn::Sha1), oneShotDigest(EVP_sha1(), bytes));
    table.setKeyedCellText(key, columnIndex(ResultColumn::Sha256),
                           oneShotDigest(EVP_sha256(), bytes));
    table.setKeyedCellText(key, columnIndex(ResultColumn::Path), path);
  }
}

// The lowercase hex digest of `bytes`, as sum files list it.
inline std::string sumDigest(const EVP_MD* kind, const std::string& bytes) {
  std::string hex = oneShotDigest(kind, bytes);
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

}  // namespace tessvar::testing

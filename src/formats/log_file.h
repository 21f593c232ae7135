#pragma once
// Saving the whole result table into a timestamped log file next to the program.

#include <ctime>
#include <optional>

#include "base/message_box.h"
#include "base/text.h"
#include "results/result_table.h"

namespace tessvar {

// The stamp of a log file name: month, day, "_", hour, minute, second, without leading zeros
// (3 January 09:05:07 gives 13_957). Any thread.
Text formatLogStamp(const std::tm& localTime);

// The log file's content: every row's block of lines followed by an empty line. The table's
// thread.
Text buildLogText(const ResultTable& table);

// One row's block in the log file: its labelled lines and an empty line. Any thread.
Text logBlock(const ResultRow& cells);

// Writes every row into a new file "文件指纹_" + stamp + ".Log" in `directory` (a name that is
// taken gets "_2", "_3", … before ".Log") and tells the user where, or why it failed and that
// no part-written file is left. Tells "无任何数据" when no row is current. True when the log
// was written whole. `now` stands for the current local time in tests. GUI thread.
bool saveResultsToLog(const ResultTable& table, MessageBoxes& boxes, const Text& directory,
                      std::optional<std::tm> now = std::nullopt);

// As saveResultsToLog, for a caller without a selection (the command line): the rows are
// written whether or not one is current. True when the log was written whole. The table's
// thread.
bool writeResultsLog(const ResultTable& table, MessageBoxes& boxes, const Text& directory,
                     std::optional<std::tm> now = std::nullopt);

// As writeResultsLog, with the log's whole content already made of logBlock texts. Any thread
// that may show boxes.
bool writeLogText(const Text& content, MessageBoxes& boxes, const Text& directory,
                  std::optional<std::tm> now = std::nullopt);

}  // namespace tessvar

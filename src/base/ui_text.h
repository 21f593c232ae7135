#pragma once
// The program's own texts (labels, titles, messages, headers): kept once, here, as UTF-8
// sources, and handed out in the system code page.

#include <string_view>

#include "base/text.h"

namespace tessvar {

enum class UiText {
  MainWindowTitle,
  ColumnName,
  ColumnMd5,
  ColumnSha1,
  ColumnSize,
  ColumnModified,
  ColumnVersion,
  ColumnPath,
  LabelName,
  LabelMd5,
  LabelSha1,
  LabelSize,
  LabelModified,
  LabelVersion,
  LabelPath,
  LabelFilePath,
  FieldSeparator,
  RuleMiddle,
  TextViewSeparator,
  TitleInfo,
  TitleHint,
  TitleCopyDone,
  TitleCopied,
  NoDataSelected,
  NoData,
  NoRowSelected,
  CopyDonePrefix,
  CopyRuleDonePrefix,
  ClipboardWriteFailed,
  LogSavedPrefix,
  LogSaveFailed,
  LogFilePrefix,
  LogFileSuffix,
  ScanningMd5,
  ScanningSha1,
  ScanDone,
  OpenFailedPrefix,
  OpenFailedSuffix,
  ProgressTitle,
  ProgressInitialLabel,
  FaultIndexAboveRange,
  FaultIndexBelowOne,
  FaultPositionPhrase,
  ReportErrorCode,
  ReportErrorNote,
  ReportErrorPos,
  ReportSupport,
  ReportTitle,
  SortMarkerInitial,
  CheckLowercase,
  CheckMd5,
  CheckSha1,
  HintLabel,
  TabList,
  TabText,
  ButtonOpen,
  ButtonCopy,
  ButtonSave,
  ButtonAbout,
  TipOpen,
  TipCopy,
  TipSave,
  TipAbout,
  MenuCopySelected,
  MenuCopyMd5,
  MenuCopySha1,
  MenuCopyRow,
  MenuCopyRule,
  MenuSaveToFile,
  MenuClearList,
  MenuAbout,
  OpenDialogTitle,
  AboutTitle,
  AboutOk,
  AboutContentHead,
  AboutContentVersion,
  AboutContentTail,
  ScanThreadFailed,
  FontSong,
  ScanDoneFailedPrefix,
  ScanDoneFailedSuffix,
  NotScannedPrefix,
  NotScannedSuffix,
  LogPartRemoved,
  LogPartLeft,
  BoxTextCut,
  ChosenNameUnknown,
  DroppedNamesUnusable,
  Count
};

// The text in the system code page; the same object on every call. Any thread.
const Text& uiText(UiText id);

// The UTF-8 source of the text, unconverted. Any thread.
std::string_view uiTextUtf8(UiText id);

}  // namespace tessvar

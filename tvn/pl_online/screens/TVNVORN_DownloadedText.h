// TVNVORN_DownloadedText: the text of a page the online screens download
// into a fixed buffer (terms of service, privacy text). The buffer holds no
// terminating zero, so only the bytes received are read: UTF-16
// little-endian after a leading FF FE (an odd last byte dropped), else 8-bit
// text, each byte one character. What the page's author marked up shows as
// plain text (QG_StripMarkup), and control characters other than line
// breaks are dropped, so a page draws as the text it holds and nothing else.
#pragma once

#include "QC_Types.h"

#include <string>

std::u16string TVNVORN_DecodeDownloadedText(const u8* aBytes, u32 aCount);

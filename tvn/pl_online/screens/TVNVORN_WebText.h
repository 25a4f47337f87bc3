// TVNVORN_WebText: the body of a short text page of the service's web host
// (the news of the home screen, the service status of the login screen) and
// how it becomes the text a list shows.
//
// The page's address is a localised text: "host/path" (the menu's form) or
// a whole address with "://" (the launcher's form), which is used as it is;
// the first gets "http://" in front. The body is kept up to 65,536 bytes
// (the rest is dropped) and decoded from the bytes held only:
//
//   bytes 0-1   rest                     text
//   FF FE       UTF-16 little-endian     pairs of bytes; an odd last byte
//                                        is dropped
//   other       8-bit text               one character a byte
//
// The text ends at its first NUL. What the page says is shown as it is
// said: markup tags are taken out (again until none is left, so that the
// removal forms no new tag) and so are control characters but the line
// break (a tab becomes a blank). Main thread only.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

#include <string>

class TVNVORN_WebText
{
public:
	static constexpr u32 CAPACITY = 65536;

	// The address to request for the localised text anAddress; false (empty)
	// for a null or empty one.
	static bool MakeUrl(const char16_t* anAddress, QC_StaticString<512>& aUrlOut);
	static bool MakeUrl(const char* anAddress, QC_StaticString<512>& aUrlOut);
	// The text of aCount bytes as the page's body.
	static std::u16string Decode(const u8* aBytes, u32 aCount);
	// aText without markup and without control characters but '\n' (a
	// tab becomes a blank).
	static std::u16string MakeShowable(const std::u16string& aText);

	void Reset() { myCount = 0; }
	// Keeps what fits of the block.
	void Append(const void* aData, s32 aByteCount);
	u32 GetCount() const { return myCount; }
	// The body held, decoded and made showable.
	std::u16string GetText() const;

private:
	u8 myBytes[CAPACITY];
	u32 myCount = 0;
};

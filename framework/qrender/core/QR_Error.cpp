// The last renderer error, kept per thread.
#include "QR_Error.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
	// Each thread has its own instance, so the functions below use it without a lock. The flag is
	// kept apart from the text because a detail that formats to an empty string still counts as
	// set.
	struct QR_ErrorRecord
	{
		s32 myCode = 0;
		const char* mySourceFile = nullptr;
		s32 mySourceLine = 0;
		char myDetail[QR_Error::DETAIL_SIZE] = {};
		bool myDetailSetFlag = false;
		bool mySuppressedFlag = false;
	};

	thread_local QR_ErrorRecord ourRecord;
	std::atomic<s32> ourLoggedCount{0};

	// The reader's messages; "%s" takes the detail.
	struct QR_ErrorText
	{
		s32 myCode;
		const char* myFormat;
	};

	// FormatMessage searches by code, so gaps (11 and 12, for example) and row order do not
	// matter. A format must hold exactly one "%s", since it is passed to snprintf with a single
	// string argument.
	const QR_ErrorText ourErrorTexts[] = {
		{1, "(Textures) Failed loading:'%s'"},
		{2, "(Textures) Unsupported format:'%s'"},
		{3, "(Textures) A renderer failure occurred:'%s'"},
		{4, "(Surfaces) A texture matrix file was missing:'%s'"},
		{5, "(Surfaces) There was a surface parsing error:'%s'"},
		{6, "(Surfaces) A surface was too complex to handle:'%s'"},
		{7, "(Template Objects) A file was missing:'%s'"},
		{8, "(Template Objects) The file was of the wrong version:'%s'"},
		{9, "(Shared Particle Data) A file was missing:'%s'"},
		{10, "(Shared Particle Data) Failed to parse a file:'%s'"},
		{13, "(Direct3D) Windows problem, possible multiple instances, %s"},
		{14, "(Direct3D) Failed to init Direct3D, %s"},
		{15, "(Direct3D) Bad desktop bit depth, only 16 or 32 bit allowed, %s"},
		{16, "(Direct3D) Not enough hardware memory, %s"},
		{17, "(Direct3D) Vertex buffer problem, %s"},
		{18, "(Direct3D) Index buffer problem, %s"},
		{19, "(Direct3D) Failed enumeration, %s"},
		{20, "(Direct3D) DirectX 9.0c is not installed, %s"},
		{21, "(Direct3D) DirectX 9.0c is not properly installed, %s"},
		{24, "(Direct3D) Missing required feature, %s"},
		{31, "(QRB) Bone not found: %s"},
	};
}

void QR_Error::SetQRenderError2(s32 aCode, s32 aSourceLine, const char* aSourceFile)
{
	QR_ErrorRecord& record = ourRecord;
	if (record.mySuppressedFlag)
		return;
	// Only the start of a sequence reopens the detail. Example: error 1 with detail "a.dds", then
	// error 3. The code is still 1 here, so the flag stays set, the text is emptied below and the
	// next SetErrorDetails answers 0.
	if (record.myCode == 0)
		record.myDetailSetFlag = false;
	record.myCode = aCode;
	record.myDetail[0] = 0;
	record.mySourceFile = aSourceFile;
	record.mySourceLine = aSourceLine;
	// Clearing with code 0 does not use up the count. fetch_add answers the value before the
	// addition, so 0 to 9 pass; the eleventh error sees 10 and is recorded but not logged.
	if (aCode != 0 && ourLoggedCount.fetch_add(1) < MAX_LOGGED)
		QC_LOG("%d %s(%d)", aCode, aSourceFile ? aSourceFile : "", aSourceLine);
}

s32 QR_Error::SetErrorDetails(const char* aFormat, ...)
{
	QR_ErrorRecord& record = ourRecord;
	if (record.mySuppressedFlag || record.myDetailSetFlag)
		return 0;
	va_list arguments;
	va_start(arguments, aFormat);
	// The result is the untruncated length: a 300-character text stores 255 characters and a
	// terminator but answers 300.
	s32 result = std::vsnprintf(record.myDetail, sizeof(record.myDetail), aFormat, arguments);
	va_end(arguments);
	record.myDetailSetFlag = true;
	return result;
}

s32 QR_Error::GetLastError() { return ourRecord.myCode; }
// This points into the thread's live record, so the next error recorded on this thread changes the
// text; copy it to keep it.
const char* QR_Error::GetErrorDetails() { return ourRecord.myDetail; }
const char* QR_Error::GetSourceFile() { return ourRecord.mySourceFile; }
s32 QR_Error::GetSourceLine() { return ourRecord.mySourceLine; }

bool QR_Error::SetSuppressed(bool aSuppressedFlag)
{
	bool previousFlag = ourRecord.mySuppressedFlag;
	ourRecord.mySuppressedFlag = aSuppressedFlag;
	return previousFlag;
}

bool QR_Error::IsSuppressed() { return ourRecord.mySuppressedFlag; }

void QR_Error::GetPending(Pending& aPendingOut)
{
	const QR_ErrorRecord& record = ourRecord;
	aPendingOut.myCode = record.myCode;
	aPendingOut.mySourceFile = record.mySourceFile;
	aPendingOut.mySourceLine = record.mySourceLine;
	std::memcpy(aPendingOut.myDetail, record.myDetail, sizeof(aPendingOut.myDetail));
	aPendingOut.myDetailSetFlag = record.myDetailSetFlag;
}

void QR_Error::RaiseAgain(const Pending& aPending)
{
	QR_ErrorRecord& record = ourRecord;
	if (record.mySuppressedFlag)
		return;
	record.myCode = aPending.myCode;
	record.mySourceFile = aPending.mySourceFile;
	record.mySourceLine = aPending.mySourceLine;
	std::memcpy(record.myDetail, aPending.myDetail, sizeof(record.myDetail));
	// aPending is the caller's to fill, so the text is terminated here whatever it holds.
	record.myDetail[sizeof(record.myDetail) - 1] = 0;
	record.myDetailSetFlag = aPending.myDetailSetFlag;
}

void QR_Error::FormatMessage(s32 aCode, const char* aDetail, char* aBuffer, u32 aBufferSize)
{
	if (!aBuffer || aBufferSize == 0)
		return;
	for (const QR_ErrorText& text : ourErrorTexts)
	{
		if (text.myCode == aCode)
		{
			// The detail is an argument, not the format, so a percent sign in a file name prints
			// unchanged.
			std::snprintf(aBuffer, aBufferSize, text.myFormat, aDetail ? aDetail : "");
			return;
		}
	}
	std::snprintf(aBuffer, aBufferSize, "(QRender) unknown error %d", aCode);
}

void QR_Error::ResetLoggedCount() { ourLoggedCount.store(0); }

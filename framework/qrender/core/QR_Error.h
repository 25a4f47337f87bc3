// QR_Error: the last renderer error, a code with the source file and line
// that recorded it and a short detail text (usually the failing file's name).
// The renderer, its loaders and back ends record failures here beside their
// results; the 3D world clears the record before it loads or creates
// something and afterwards turns a recorded error into a log line.
//
// The record is per thread: the texture-loading task records its errors in
// its own record, so that they neither tear nor land in the main thread's
// error scope. The count of logged errors (logging stops after the tenth of
// the run) is process-wide.
//
// A sequence: SetQRenderError2 then SetErrorDetails. Only the first error
// since the code was last 0 keeps its detail: a second error before anyone
// clears the record takes over code, file and line and leaves the detail
// empty. Recording code 0 ends the sequence.
#pragma once

#include "QC_Debug.h"
#include "QC_Types.h"

class QR_Error
{
public:
	static constexpr u32 DETAIL_SIZE = 256;
	static constexpr s32 MAX_LOGGED = 10;

	// Records an error of the calling thread; code 0 clears. While suppressed
	// nothing is recorded. The first ten errors of the run are logged as
	// "%d %s(%d)" (code, file, line). aSourceFile must be a literal: it is
	// kept, not copied.
	static void SetQRenderError2(s32 aCode, s32 aSourceLine, const char* aSourceFile);
	// Formats the detail text of the current error once (up to 255
	// characters, longer texts cut); answers the formatter's result, 0 when
	// suppressed or the detail is already set.
	static s32 SetErrorDetails(const char* aFormat, ...) QC_PRINTF_FORMAT(1, 2);

	static s32 GetLastError();
	static const char* GetErrorDetails();
	static const char* GetSourceFile(); // null before any error
	static s32 GetSourceLine();
	// The texture lookup suppresses recording while it probes file names;
	// answers the previous setting, which the caller restores.
	static bool SetSuppressed(bool aSuppressedFlag);
	// True while the calling thread's recording is suppressed.
	static bool IsSuppressed();

	// The reader's message of a code, with aDetail in place of "%s", into
	// aBuffer (cut to fit): "(QRender) unknown error %d" for a code without a
	// text of its own.
	static void FormatMessage(s32 aCode, const char* aDetail, char* aBuffer, u32 aBufferSize);

	// A copy of the calling thread's record: the 3D world's error scope sets
	// a pending error aside with it and raises it once more at its close.
	struct Pending
	{
		s32 myCode = 0;
		const char* mySourceFile = nullptr;
		s32 mySourceLine = 0;
		char myDetail[DETAIL_SIZE] = {};
		bool myDetailSetFlag = false;
	};
	static void GetPending(Pending& aPendingOut);
	// Records aPending's error once more as it was (code, file, line, detail
	// and whether a detail was set). It is not logged a second time (nor
	// counted): it was when first recorded. Nothing while suppressed.
	static void RaiseAgain(const Pending& aPending);

	// The count of logged errors back to 0 (tests).
	static void ResetLoggedCount();
};

// Records an error from the calling line.
#define QR_SET_ERROR(aCode) QR_Error::SetQRenderError2((aCode), __LINE__, __FILE__)

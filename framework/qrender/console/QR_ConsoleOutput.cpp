// QR_Console: the output lines (a ring of the newest OUTPUT_LINES), their
// wrapping to the screen width, and the block of tracked output that is
// replaced every frame.
#include "QR_Console.h"

#include "QR_FontMetrics.h"
#include "QR_Render.h"

#include "QC_StringUtil.h"

#include <cstdarg>

void QR_Console::Print(const char* aFormat, ...)
{
	char text[PRINT_SIZE];
	va_list args;
	va_start(args, aFormat);
	const s32 length = QC_VFormat(text, PRINT_SIZE, aFormat, args);
	va_end(args);
	if (length <= 0 || !text[0])
		return;
	// Every line feed ends a line, so a text that ends in one also adds an
	// empty line.
	char* piece = text;
	for (char* at = text;; ++at)
	{
		if (*at != '\n' && *at != 0)
			continue;
		const bool endFlag = *at == 0;
		*at = 0;
		AddLine(piece);
		if (endFlag)
			break;
		piece = at + 1;
	}
}

void QR_Console::AddLine(const char* aText)
{
	const char* text = aText ? aText : "";
	// Without a font or a screen a line is kept whole.
	if (myFont && QR_Render::ourRenderer)
	{
		const s32 limit = PrivWidthLimit(*QR_Render::ourRenderer);
		if (myFont->GetTextWidth(text) > limit)
		{
			const s32 length = s32(QC_StrLen(text));
			const bool markerFlag = text[0] == TRACKED_MARKER || text[0] == ECHO_MARKER;
			// Each piece holds at least one character besides the marker, so
			// every continuation is shorter than the text and wrapping ends
			// even when not one character fits.
			const s32 least = markerFlag ? 2 : 1;
			s32 fit = myFont->GetFitCount(text, limit);
			if (fit < least)
				fit = least;
			if (fit < length)
			{
				AddLine(QC_Str<char>::FromSpan(text, fit));
				QC_Str<char> rest;
				if (markerFlag)
					rest.AppendChar(text[0]);
				rest += text + fit;
				AddLine(rest);
				return;
			}
		}
	}
	PrivStoreLine(text);
}

void QR_Console::PrivStoreLine(const char* aText)
{
	if (myOutput.size() >= OUTPUT_LINES)
		myOutput.pop_front();
	if (myTrackedOutputCount < 0)
	{
		QC_Str<char> line;
		line.AppendChar(TRACKED_MARKER);
		line.AppendCount(s32(PRINT_SIZE) - 2, aText);
		myOutput.push_back(line);
		++myTrackedRunLines;
		return;
	}
	// An ordinary line pushes out the last frame's tracked block.
	while (!myOutput.empty() && myOutput.back()[0] == TRACKED_MARKER)
		myOutput.pop_back();
	myOutput.push_back(aText);
}

void QR_Console::DropTrackedOutput()
{
	for (s32 i = 0; i < myTrackedOutputCount; ++i)
		if (!myOutput.empty() && myOutput.back()[0] == TRACKED_MARKER)
			myOutput.pop_back();
}

void QR_Console::RunTrackedCommands()
{
	myTrackedOutputCount = -1;
	myTrackedRunLines = 0;
	// By index: a tracked command may change the list.
	for (size_t i = 0; i < myTrackedCommands.size(); ++i)
	{
		const QC_Str<char> word = myTrackedCommands[i];
		ExecCommand(word, false);
	}
	// The lines stored, not what the ring gained: a full ring gains nothing
	// while it takes the block, which must still go next frame.
	myTrackedOutputCount = myTrackedRunLines;
}

s32 QR_Console::PrivWidthLimit(const QR_Render& aRender)
{
	const s32 limit = aRender.mySettings.myWidth - 20;
	return limit < 32 ? 32 : limit;
}

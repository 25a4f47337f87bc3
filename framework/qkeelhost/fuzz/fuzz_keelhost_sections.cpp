// libFuzzer target: any bytes as a received Keelhost stream. The bytes arrive
// in a chunk chain in pieces whose sizes the input picks, and after each
// piece every complete section is read as a socket reads them: the values
// are read in an order that the section's delimiter picks, what the
// "handler" leaves is skipped, and a broken header ends the stream. The
// console commands answer every section once. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "QKH_Console.h"
#include "QKH_ReadMessage.h"
#include "QKH_WriteMessage.h"
#include "QKH_WriteableMemoryStream.h"

#include "QC_Str.h"

#include <cstdint>

namespace
{
	// Reads values in the order the delimiter's bits give.
	void ReadValues(QKH_ReadMessage& aReader)
	{
		u32 plan = aReader.GetDelimiter();
		for (s32 i = 0; i < 8; ++i, plan >>= 2)
		{
			bool okFlag = true;
			switch (plan & 3)
			{
			case 0:
			{
				QC_Str<char> text;
				okFlag = aReader.ReadString(text);
				break;
			}
			case 1:
			{
				u64 value;
				okFlag = aReader.ReadUInt64(value);
				break;
			}
			case 2:
			{
				u8 data[64];
				u32 length;
				okFlag = aReader.ReadRawData(data, sizeof(data), length);
				break;
			}
			default:
			{
				s32 value;
				bool flag;
				okFlag = aReader.ReadInt(value) || aReader.ReadBool(flag);
				break;
			}
			}
			if (!okFlag)
				return;
		}
	}

	QKH_Console& Console()
	{
		static QKH_Console* ourConsole = []() {
			QKH_Console* console = new QKH_Console();
			QKH_AddConsoleCommands(*console);
			return console;
		}();
		return *ourConsole;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize == 0)
		return 0;
	// The first byte sets the piece size (1 to 256 bytes).
	const u32 piece = u32(aData[0]) + 1;
	QKH_WriteableMemoryStream stream;
	QKH_ReadMessage reader(&stream);
	for (size_t at = 1; at < aSize; at += piece)
	{
		size_t count = aSize - at < piece ? aSize - at : piece;
		stream.Write(aData + at, u32(count));
		QKH_ReadMessage::SectionState state;
		while ((state = reader.BeginSection()) == QKH_ReadMessage::SECTION_READY)
		{
			if (QKH_Console::IConsoleCommand* command = Console().FindCommand(reader.GetDelimiter()))
			{
				QKH_WriteMessage reply;
				if (reader.GetDelimiter() != QKH_CONSOLE_PURGE_FREE_BUFFERS)
					(void)command->OnMessage(reader, reply);
			}
			else
			{
				ReadValues(reader);
			}
			reader.EndSection();
		}
		if (state == QKH_ReadMessage::SECTION_BROKEN)
			break;
	}
	return 0;
}

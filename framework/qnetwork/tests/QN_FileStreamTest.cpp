/*
 * Saves compressed messages to a file through the connection interface and parses the raw bytes
 * back. The write message fills up, SendMe passes it to the file stream, and a separate reader
 * rebuilds the messages from the file alone.
 */
#include "QN_FileStream.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include "QC_Str.h"
#include "QF_File.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
	TEST(QN_FileStreamTest, MessageSavedToAFileReadsBack)
	{
		TestTempFolder folder;
		std::string path = folder.Path() + "/favourites.dat";
		bool savedCompression = QN_Message::GetCompression();
		QN_Message::SetCompression(true);
		{
			QF_File file(path.c_str(), QF_File::MODE_WRITE);
			QN_FileStream stream(file);
			EXPECT_EQ(QN_CONN_NODATA, stream.Send("x", 0));
			QN_WriteMessage message(stream.GetRecommendedBufferSize());
			for (u32 i = 0; i < 300; ++i)
			{
				message.WriteDelimiter(1);
				message.WriteUInt(i);
				message.WriteString("server.loop.test");
			}
			EXPECT_EQ(QN_CONN_OK, message.SendMe(stream, false));
			// Closing comes before the read below, so that everything written is in the file by
			// then.
			EXPECT_TRUE(file.Close());
		}
		// Restored before reading back, so the reader runs under whatever setting was there at the
		// start.
		QN_Message::SetCompression(savedCompression);

		std::ifstream in(path, std::ios::binary);
		std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		QN_ReadMessage reader(4096);
		// BuildMe returns how many bytes it used; equality means no partial packet is left at the
		// end of the file.
		ASSERT_EQ(bytes.size(), reader.BuildMe(bytes.data(), u32(bytes.size())));
		for (u32 i = 0; i < 300; ++i)
		{
			u16 delimiter = 0;
			u32 value = 0;
			QC_Str<char> text;
			ASSERT_TRUE(reader.ReadDelimiter(delimiter) && reader.ReadUInt(value) && reader.ReadString(text));
			EXPECT_EQ(i, value);
		}
		EXPECT_TRUE(reader.AtEnd());
	}
}

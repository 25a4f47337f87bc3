// The last renderer error: error sequences, suppression, the log limit,
// the reader's messages and the per-thread record.
#include "QR_Error.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
	// Both the error record and the count of logged errors outlive a single test, so they are
	// reset before and after each one.
	class QR_ErrorTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Code 0 is the clear: it ends the running error sequence, so the first error of a
			// test may take a detail.
			QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
			// The log limit counts over the whole run; without this reset, errors of earlier tests
			// would use up the ten lines that later tests look for.
			QR_Error::ResetLoggedCount();
		}
		void TearDown() override
		{
			QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
			QR_Error::ResetLoggedCount();
		}
	};

	// EXPECT_EQ on these compares addresses, not characters, so the tests pass the same pointers
	// in and expect them back.
	const char* const ourFirstFile = "first.cpp";
	const char* const ourSecondFile = "second.cpp";
}

TEST_F(QR_ErrorTest, AnErrorAfterAClearKeepsItsDetail)
{
	QR_Error::SetQRenderError2(7, 11, ourFirstFile);
	// The result is the length of the formatted detail, so above 0 means it was accepted.
	EXPECT_GT(QR_Error::SetErrorDetails("%s", "models/tank.qrb"), 0);
	EXPECT_EQ(QR_Error::GetLastError(), 7);
	EXPECT_STREQ(QR_Error::GetErrorDetails(), "models/tank.qrb");
	EXPECT_EQ(QR_Error::GetSourceFile(), ourFirstFile);
	EXPECT_EQ(QR_Error::GetSourceLine(), 11);
}

TEST_F(QR_ErrorTest, ASecondErrorBeforeAClearTakesOverWithAnEmptyDetail)
{
	QR_Error::SetQRenderError2(5, 11, ourFirstFile);
	QR_Error::SetErrorDetails("%s", "surfaces/rock.sur");
	QR_Error::SetQRenderError2(1, 22, ourSecondFile);
	// The sequence already spent its one detail on error 5. Error 1 replaces code, file and line,
	// but a further detail is refused with 0 and the text stays empty.
	EXPECT_EQ(QR_Error::SetErrorDetails("%s", "textures/rock"), 0);
	EXPECT_EQ(QR_Error::GetLastError(), 1);
	EXPECT_STREQ(QR_Error::GetErrorDetails(), "");
	EXPECT_EQ(QR_Error::GetSourceFile(), ourSecondFile);
	EXPECT_EQ(QR_Error::GetSourceLine(), 22);

	// A clear ends the sequence: the next error keeps its detail again.
	QR_Error::SetQRenderError2(0, 33, ourFirstFile);
	QR_Error::SetQRenderError2(9, 44, ourFirstFile);
	QR_Error::SetErrorDetails("%s", "particles/smoke");
	EXPECT_STREQ(QR_Error::GetErrorDetails(), "particles/smoke");
}

TEST_F(QR_ErrorTest, NothingIsRecordedWhileSuppressed)
{
	QR_Error::SetQRenderError2(5, 11, ourFirstFile);
	QR_Error::SetErrorDetails("%s", "surfaces/rock.sur");
	// SetSuppressed returns the previous state, hence false when switching on here and true when
	// switching off below.
	EXPECT_FALSE(QR_Error::SetSuppressed(true));
	QR_Error::SetQRenderError2(3, 22, ourSecondFile);
	EXPECT_EQ(QR_Error::SetErrorDetails("%s", "probe"), 0);
	EXPECT_TRUE(QR_Error::SetSuppressed(false));
	EXPECT_EQ(QR_Error::GetLastError(), 5);
	EXPECT_STREQ(QR_Error::GetErrorDetails(), "surfaces/rock.sur");
	EXPECT_EQ(QR_Error::GetSourceLine(), 11);
}

TEST_F(QR_ErrorTest, OnlyTheFirstTenErrorsOfTheRunAreLogged)
{
	LogCapture capture;
	for (s32 i = 1; i <= 11; ++i)
		QR_Error::SetQRenderError2(100 + i, i, ourFirstFile);
	QR_Error::SetQRenderError2(0, 12, ourFirstFile);
	EXPECT_EQ(capture.CountContaining("110 first.cpp(10)"), 1);
	EXPECT_EQ(capture.CountContaining("111 first.cpp(11)"), 0);
	// The shared file prefix matches the line of whichever error was logged, so this count is the
	// limit itself.
	EXPECT_EQ(capture.CountContaining("first.cpp("), 10);
	// The limit concerns only the log; the clear after it still reaches the record.
	EXPECT_EQ(QR_Error::GetLastError(), 0);
}

TEST_F(QR_ErrorTest, ALongDetailIsCutToTheRecord)
{
	const std::string name(300, 'x');
	QR_Error::SetQRenderError2(1, 11, ourFirstFile);
	// As with snprintf, the result is the full length of 300 and not the length that was kept.
	EXPECT_EQ(QR_Error::SetErrorDetails("%s", name.c_str()), 300);
	// One byte of the record is needed for the terminating zero, hence DETAIL_SIZE - 1 characters.
	EXPECT_EQ(std::string(QR_Error::GetErrorDetails()), name.substr(0, QR_Error::DETAIL_SIZE - 1));
}

// The world's error scope sets a pending error aside and raises it again
// later: as it was, with whether its detail was taken, and logged only once.
TEST_F(QR_ErrorTest, AnErrorSetAsideIsRaisedAgainAsItWasWithoutASecondLogLine)
{
	LogCapture capture;
	QR_Error::SetQRenderError2(5, 11, ourFirstFile);
	QR_Error::SetErrorDetails("%s", "surfaces/rock.sur");
	QR_Error::SetQRenderError2(1, 22, ourSecondFile); // takes over; no detail
	QR_Error::Pending setAside;
	// Taken while error 1 is current with its detail already refused; the clear and error 7 that
	// follow must not alter this copy.
	QR_Error::GetPending(setAside);
	QR_Error::SetQRenderError2(0, 33, ourFirstFile);
	QR_Error::SetQRenderError2(7, 44, ourFirstFile);
	QR_Error::SetErrorDetails("%s", "models/tank.qrb");
	// No clear comes before this, so the raised error has to displace error 7 and its detail by
	// itself.
	QR_Error::RaiseAgain(setAside);
	EXPECT_EQ(QR_Error::GetLastError(), 1);
	EXPECT_STREQ(QR_Error::GetErrorDetails(), "");
	EXPECT_EQ(QR_Error::GetSourceFile(), ourSecondFile);
	EXPECT_EQ(QR_Error::GetSourceLine(), 22);
	// Whether the detail was taken travels with the copy; had it been lost, this call would return
	// a length instead of 0.
	EXPECT_EQ(QR_Error::SetErrorDetails("%s", "textures/rock"), 0) << "the sequence's detail was taken";
	// The one line stems from the first raise; RaiseAgain must not add a second.
	EXPECT_EQ(capture.CountContaining("1 second.cpp(22)"), 1);
	// While suppressed nothing is recorded.
	QR_Error::SetQRenderError2(0, 55, ourFirstFile);
	(void)QR_Error::SetSuppressed(true);
	QR_Error::RaiseAgain(setAside);
	(void)QR_Error::SetSuppressed(false);
	EXPECT_EQ(QR_Error::GetLastError(), 0);
}

TEST_F(QR_ErrorTest, AnotherThreadsErrorStaysInItsOwnRecord)
{
	QR_Error::SetQRenderError2(7, 11, ourFirstFile);
	QR_Error::SetErrorDetails("%s", "models/tank.qrb");
	// Starts at -1 so that the 0 expected later can only come from the thread's own read.
	s32 otherCode = -1;
	std::thread loader([&otherCode] {
		// A new thread begins with an empty record even though error 7 is pending on the thread
		// that started it.
		otherCode = QR_Error::GetLastError();
		QR_Error::SetQRenderError2(1, 22, ourSecondFile);
		QR_Error::SetErrorDetails("%s", "textures/grass");
	});
	// Joining first makes the thread's write to otherCode visible here and ensures that its error
	// was raised before the checks below.
	loader.join();
	EXPECT_EQ(otherCode, 0);
	EXPECT_EQ(QR_Error::GetLastError(), 7);
	EXPECT_STREQ(QR_Error::GetErrorDetails(), "models/tank.qrb");
}

TEST(QR_ErrorMessages, EachCodeHasItsReadersMessage)
{
	// Codes without a text of their own, such as 11, 22 and -1, fall back to a message that shows
	// the number and leaves out the detail "d".
	struct
	{
		s32 myCode;
		const char* myMessage;
	} const cases[] = {
		{1, "(Textures) Failed loading:'d'"},
		{2, "(Textures) Unsupported format:'d'"},
		{3, "(Textures) A renderer failure occurred:'d'"},
		{4, "(Surfaces) A texture matrix file was missing:'d'"},
		{5, "(Surfaces) There was a surface parsing error:'d'"},
		{6, "(Surfaces) A surface was too complex to handle:'d'"},
		{7, "(Template Objects) A file was missing:'d'"},
		{8, "(Template Objects) The file was of the wrong version:'d'"},
		{9, "(Shared Particle Data) A file was missing:'d'"},
		{10, "(Shared Particle Data) Failed to parse a file:'d'"},
		{11, "(QRender) unknown error 11"},
		{12, "(QRender) unknown error 12"},
		{13, "(Direct3D) Windows problem, possible multiple instances, d"},
		{14, "(Direct3D) Failed to init Direct3D, d"},
		{15, "(Direct3D) Bad desktop bit depth, only 16 or 32 bit allowed, d"},
		{16, "(Direct3D) Not enough hardware memory, d"},
		{17, "(Direct3D) Vertex buffer problem, d"},
		{18, "(Direct3D) Index buffer problem, d"},
		{19, "(Direct3D) Failed enumeration, d"},
		{20, "(Direct3D) DirectX 9.0c is not installed, d"},
		{21, "(Direct3D) DirectX 9.0c is not properly installed, d"},
		{22, "(QRender) unknown error 22"},
		{24, "(Direct3D) Missing required feature, d"},
		{25, "(QRender) unknown error 25"},
		{31, "(QRB) Bone not found: d"},
		{32, "(QRender) unknown error 32"},
		{34, "(QRender) unknown error 34"},
		{-1, "(QRender) unknown error -1"},
	};
	for (const auto& message : cases)
	{
		char buffer[128];
		QR_Error::FormatMessage(message.myCode, "d", buffer, sizeof(buffer));
		// The streamed code tells which row failed, since all rows share this one check.
		EXPECT_STREQ(buffer, message.myMessage) << "code " << message.myCode;
	}
}

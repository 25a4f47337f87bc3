// The list of vertex shaders and the default vertex shader.
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <memory>

TEST(QR_VertexShaderList, TheShaderNamedNormalMeshIsTheDefaultWhileItLives)
{
	QR_RecordingLog log;
	// The list is shared by the whole process; this holds only if earlier tests have left no
	// shader of that name in it.
	ASSERT_EQ(QR_VertexShader::GetDefaultShader(), nullptr);
	// Begins with the default's name but is longer, so a match on the prefix alone would wrongly
	// make it the default.
	QR_RecordingVertexShader other(&log, "NORMAL_MESH_X");
	EXPECT_EQ(QR_VertexShader::GetDefaultShader(), nullptr);
	{
		QR_RecordingVertexShader first(&log, "NORMAL_MESH");
		EXPECT_EQ(QR_VertexShader::GetDefaultShader(), &first);
		{
			// Held by pointer so that its life can end before that of the older shader, while the
			// test goes on to look at the list.
			auto second = std::make_unique<QR_RecordingVertexShader>(&log, "NORMAL_MESH");
			EXPECT_EQ(QR_VertexShader::GetDefaultShader(), second.get());
			second.reset();
			// The older one of the name takes over.
			EXPECT_EQ(QR_VertexShader::GetDefaultShader(), &first);
		}
		EXPECT_EQ(QR_VertexShader::Find("NORMAL_MESH_X"), &other);
	}
	EXPECT_EQ(QR_VertexShader::GetDefaultShader(), nullptr);
	EXPECT_EQ(QR_VertexShader::Find("NORMAL_MESH"), nullptr);
}

TEST(QR_VertexShaderList, ReloadAllStopsAtTheFirstFailure)
{
	QR_RecordingLog log;
	QR_RecordingVertexShader first(&log, "FIRST");
	QR_RecordingVertexShader second(&log, "SECOND");
	QR_RecordingVertexShader third(&log, "THIRD");
	EXPECT_TRUE(QR_VertexShader::ReloadAll());
	// The second pass reaches THIRD, fails at SECOND and never gets to FIRST, so the log holds
	// three lines and then two.
	second.myReloadResultFlag = false;
	EXPECT_FALSE(QR_VertexShader::ReloadAll());
	// Newest first.
	const std::vector<std::string> expected = {
		"Reload THIRD", "Reload SECOND", "Reload FIRST", "Reload THIRD", "Reload SECOND",
	};
	EXPECT_EQ(log.myLines, expected);
}

TEST(QR_VertexShaderList, GetVertexShaderMatchesTheUpperCasedQueryByNameOrDefineString)
{
	QR_RecordingLog log;
	QR_RecordingVertexShader older(&log, "NORMAL_MESH");
	QR_RecordingVertexShader generator(&log, "NORMAL_MAP");
	generator.SetDefineString("BUMPED");
	QR_RecordingVertexShader newer(&log, "NORMAL_MESH");
	// The query is turned to upper case but the stored name is not, so "lower" is looked up as
	// "LOWER" and misses.
	QR_RecordingVertexShader lower(&log, "lower");
	// Cut to 255 characters, these 300 equal the name of longName exactly.
	const std::string tooLong(300, 'A');
	QR_RecordingVertexShader longName(&log, std::string(255, 'A').c_str());

	struct Case
	{
		const char* myQuery;
		const QR_VertexShader* myExpected;
	};
	const Case cases[] = {
		{"normal_mesh", &newer}, // the newer of two of one name comes first
		{"NORMAL_MESH", &newer},
		{"Normal_Map", &generator},
		{"bumped", &generator}, // the define string
		{"lower", nullptr}, // a lower-case name is never found
		{"NORMAL", nullptr},
		{"", nullptr},
		{nullptr, nullptr},
		{tooLong.c_str(), &longName}, // the query is cut at 255 characters
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myQuery ? c.myQuery : "(null)");
		QR_VertexShader* found = QR_VertexShader::GetVertexShader(c.myQuery);
		EXPECT_EQ(found, c.myExpected);
		if (found)
		{
			// One reference from construction and one added by the lookup. The lookup's own must
			// be given back, and no more than that: these shaders live on the stack, and a count
			// of zero would delete them.
			EXPECT_EQ(found->GetRefCount(), 2);
			found->Release();
		}
	}
	EXPECT_EQ(QR_VertexShader::GetDefaultShader(), &newer);
	// Null takes the define string away, so the shader can then be found by its name only.
	generator.SetDefineString(nullptr);
	EXPECT_EQ(QR_VertexShader::GetVertexShader("BUMPED"), nullptr);
}

TEST(QR_VertexShaderList, TheLastReleaseDeletesAndUnlists)
{
	QR_RecordingLog log;
	// Made with new because the last Release deletes it. The count runs 1, then 2 after the lookup
	// and 3 after AddRef; two releases bring it back to 1, with the shader still listed.
	auto* shader = new QR_RecordingVertexShader(&log, "COUNTED");
	EXPECT_EQ(shader->GetRefCount(), 1);
	QR_VertexShader* found = QR_VertexShader::GetVertexShader("counted");
	ASSERT_EQ(found, shader);
	shader->AddRef();
	EXPECT_EQ(shader->GetRefCount(), 3);
	shader->Release();
	shader->Release();
	EXPECT_EQ(QR_VertexShader::Find("COUNTED"), shader);
	// Neither Find nor SetCurrentShader adds a reference, so the single Release that follows is
	// the last one. Deletion then also clears the current shader, which would otherwise point at
	// freed memory.
	QR_VertexShader::SetCurrentShader(shader);
	shader->Release();
	EXPECT_EQ(QR_VertexShader::Find("COUNTED"), nullptr);
	EXPECT_EQ(QR_VertexShader::GetCurrentShader(), nullptr);
}

TEST(QR_VertexShaderList, ReleaseAllAndReloadAllVisitEveryShaderNewestFirstAndClearTheCurrentShader)
{
	QR_RecordingLog log;
	QR_RecordingVertexShader first(&log, "FIRST");
	QR_RecordingVertexShader second(&log, "SECOND");
	QR_VertexShader::SetCurrentShader(&second);
	QR_VertexShader::ReleaseAll();
	EXPECT_EQ(QR_VertexShader::GetCurrentShader(), nullptr);
	// ReleaseAll has already cleared the current shader, so one is set again to show that
	// ReloadAll clears it on its own account.
	QR_VertexShader::SetCurrentShader(&first);
	EXPECT_TRUE(QR_VertexShader::ReloadAll());
	EXPECT_EQ(QR_VertexShader::GetCurrentShader(), nullptr);
	const std::vector<std::string> expected = {"Unload SECOND", "Unload FIRST", "Reload SECOND", "Reload FIRST"};
	EXPECT_EQ(log.myLines, expected);
}

// The list of vertex shaders and the default vertex shader.
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <memory>

TEST(QR_VertexShaderList, TheShaderNamedNormalMeshIsTheDefaultWhileItLives)
{
	QR_RecordingLog log;
	ASSERT_EQ(QR_VertexShader::GetDefaultShader(), nullptr);
	QR_RecordingVertexShader other(&log, "NORMAL_MESH_X");
	EXPECT_EQ(QR_VertexShader::GetDefaultShader(), nullptr);
	{
		QR_RecordingVertexShader first(&log, "NORMAL_MESH");
		EXPECT_EQ(QR_VertexShader::GetDefaultShader(), &first);
		{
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
	second.myReloadResultFlag = false;
	EXPECT_FALSE(QR_VertexShader::ReloadAll());
	// Newest first.
	const std::vector<std::string> expected = {
		"Reload THIRD", "Reload SECOND", "Reload FIRST", "Reload THIRD", "Reload SECOND",
	};
	EXPECT_EQ(log.myLines, expected);
}

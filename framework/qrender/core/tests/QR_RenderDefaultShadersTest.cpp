// The base Init's default shader entries: one per fixed format of screen-space
// and debug drawing, asked of the default vertex shader and given back by
// ReleaseDefaultResources.
#include "QR_RecordingRender.h"
#include "QR_VertexFormat.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Notes each key asked for, then passes the request on to the recording shader, which counts
	// the entry references. The name NORMAL_MESH is what makes it the default shader that Init
	// finds.
	class QR_KeyRecordingShader : public QR_RecordingVertexShader
	{
	public:
		QR_KeyRecordingShader(QR_RecordingLog* aLog) : QR_RecordingVertexShader(aLog, "NORMAL_MESH") {}
		QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override
		{
			myKeys.push_back(aKey);
			return QR_RecordingVertexShader::GetCompiledShader(aKey);
		}
		std::vector<QR_VertexShaderKey> myKeys;
	};
}

TEST(QR_RenderDefaultShaders, InitAsksOneEntryPerFixedFormatAndReleaseGivesThemBack)
{
	QR_RecordingRender render;
	// Has to exist before Init, which looks up the default shader. It is declared after the
	// renderer whose log it writes to, so it is also destroyed first.
	QR_KeyRecordingShader shader(&render.myLog);
	QR_RenderSettings settings;
	ASSERT_TRUE(render.Init(settings));

	struct Case
	{
		u32 myFormat;
		u32 myTexSourceCount;
	};
	// In the order Init asks. 0x450 is screen-space position, colour and one texture set (0x400 +
	// 0x10 + 0x40), hence the one texture source; 0x410 lacks the texture set. Formats 1 and 3 are
	// equal, yet each gets its own request and its own slot.
	const Case cases[4] = {{0x450, 1}, {0x410, 0}, {0x11, 0}, {0x410, 0}};
	ASSERT_EQ(shader.myKeys.size(), 4u);
	for (size_t i = 0; i < 4; ++i)
	{
		const QR_VertexShaderKey& key = shader.myKeys[i];
		EXPECT_EQ(key.myStreamCount, 1u) << i;
		EXPECT_EQ(key.myStreamFormats[0], cases[i].myFormat) << i;
		EXPECT_EQ(key.myTexSourceCount, cases[i].myTexSourceCount) << i;
		EXPECT_EQ(key.myTexSources[0], 0u) << i;
		EXPECT_EQ(key.myCompressionMode, 0u) << i;
		EXPECT_EQ(key.myDiffuseMode, 0u) << i;
		EXPECT_EQ(key.myFogFlag, 0u) << i;
		EXPECT_NE(render.myDefaultShaders[i], nullptr) << i;
	}
	// One reference for each of the four slots, including the two with the same format; the
	// release below has to bring this back to zero.
	EXPECT_EQ(shader.myEntryReferences, 4);

	// A second Init keeps the entries it has.
	ASSERT_TRUE(render.Init(settings));
	EXPECT_EQ(shader.myKeys.size(), 4u);

	render.ReleaseDefaultResources();
	EXPECT_EQ(shader.myEntryReferences, 0);
	for (QR_VertexShaderEntry* entry : render.myDefaultShaders)
		EXPECT_EQ(entry, nullptr);
}

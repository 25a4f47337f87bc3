// Test helpers of the surface tests: a recording renderer that notes every
// pass it prepares (and marks it prepared), a texture hook that hands out
// 64 x 32 textures and notes the requests, and file helpers.
#pragma once

#include "QR_RecordingRender.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_TextureStandIn.h"

#include <cstdio>
#include <string>
#include <vector>

class QR_SurfaceTestRender : public QR_RecordingRender
{
public:
	QR_SurfaceTestRender()
	{
		QR_Render::ourRenderer = this;
		ourTextureRequests.clear();
		QR_TextureStandIn::ourGetTextureHook = &QR_SurfaceTestRender::GetTextureHook;
	}
	~QR_SurfaceTestRender() override
	{
		QR_Render::ourRenderer = nullptr;
		QR_TextureStandIn::ourGetTextureHook = nullptr;
	}

	bool PrepareSurfacePass(QR_Surface*, QR_SurfacePass* aPass) override
	{
		myLog.Add("PrepareSurfacePass %s zwrite=%d", aPass->myName.c_str(), aPass->myDepthWriteMode);
		aPass->myDeviceData = aPass;
		return myPrepareResultFlag;
	}

	// "name alpha flags" per request; names starting with "$" get no texture.
	static QR_TextureStandIn* GetTextureHook(const char* aName, s32 anAlphaKind, u32 aFlags)
	{
		char request[320];
		std::snprintf(request, sizeof(request), "%s %d 0x%x", aName, anAlphaKind, aFlags);
		ourTextureRequests.push_back(request);
		if (aName[0] == '$')
			return nullptr;
		QR_TextureStandIn* texture = new QR_TextureStandIn();
		texture->myWidth = 64;
		texture->myHeight = 32;
		return texture;
	}

	static inline std::vector<std::string> ourTextureRequests;
	bool myPrepareResultFlag = true;
};

// The lines of a text as the file reader gives them (trimmed, no comments,
// no empty lines).
inline std::vector<std::string> QR_SurfaceTestLines(const char* aText)
{
	std::vector<std::string> lines;
	std::string line;
	for (const char* c = aText;; ++c)
	{
		if (*c == '\n' || *c == 0)
		{
			size_t comment = line.find("//");
			if (comment != std::string::npos)
				line.erase(comment);
			size_t first = line.find_first_not_of(" \t\r");
			size_t last = line.find_last_not_of(" \t\r");
			if (first != std::string::npos)
				lines.push_back(line.substr(first, last - first + 1));
			line.clear();
			if (*c == 0)
				break;
			continue;
		}
		line += *c;
	}
	return lines;
}

inline std::string QR_SurfaceTestDataPath(const char* aName)
{
	return std::string(TVN_SOURCE_DIR) + "/framework/qrender/surfaces/tests/data/" + aName;
}

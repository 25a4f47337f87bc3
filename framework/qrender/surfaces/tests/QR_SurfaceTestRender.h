// Test helpers of the surface tests: a recording renderer that notes every
// pass it prepares (and marks it prepared), a texture source for the
// surfaces that notes the requests and hands out 64 x 32 textures made from
// a picture in memory instead of files, and file helpers.
#pragma once

#include "QR_RecordingRender.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_Texture.h"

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
		QR_Surface::ourGetTexture = &QR_SurfaceTestRender::GetTexture;
	}
	~QR_SurfaceTestRender() override
	{
		QR_Render::ourRenderer = nullptr;
		QR_Surface::ourGetTexture = &QR_Texture::GetTexture;
	}

	bool PrepareSurfacePass(QR_Surface*, QR_SurfacePass* aPass) override
	{
		myLog.Add("PrepareSurfacePass %s zwrite=%d", aPass->myName.c_str(), aPass->myDepthWriteMode);
		aPass->myDeviceData = aPass;
		return myPrepareResultFlag;
	}

	// Notes "name alpha flags", then asks QR_Texture::GetTexture for the
	// name with a 64 x 32 picture in place of the file (the asked flags
	// would look for files): the texture cache, reference counts, the light
	// texture and the "$" names that never load are the real ones.
	static QR_Texture* GetTexture(const char* aName, const char* aKey, s32 anAlphaKind, u32 aFlags,
		QR_TexturePicture*, s32)
	{
		char request[320];
		std::snprintf(request, sizeof(request), "%s %d 0x%x", aName, anAlphaKind, aFlags);
		ourTextureRequests.push_back(request);
		return MakeTexture(aName, aKey, anAlphaKind);
	}

	// A 64 x 32 texture of that name from a picture in memory, one reference.
	static QR_Texture* MakeTexture(const char* aName, const char* aKey = nullptr, s32 anAlphaKind = QR_ALPHA_OPAQUE)
	{
		static u32 texels[64 * 32] = {};
		QR_TexturePicture picture;
		picture.myWidth = 64;
		picture.myHeight = 32;
		picture.myPixels = texels;
		return QR_Texture::GetTexture(aName, aKey, anAlphaKind, QR_TEXTURE_FROM_PICTURE, &picture, 0);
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

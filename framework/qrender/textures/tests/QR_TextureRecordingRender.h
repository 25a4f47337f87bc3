// The recording renderer with the texture operations of a device back end:
// PrepareTexture, ReleaseTexture, UploadTexture and LoadSpecialTexture add a
// line to the call log, PrepareTexture keeps a copy of the levels it is given
// and marks the texture's device data, and LoadSpecialTexture reads the DDS
// file through QR_DdsFile as the renderer without a device does (header and
// level choice, no pixels). Test and fuzz code only.
#pragma once

#include "QR_DdsFile.h"
#include "QR_RecordingRender.h"
#include "QR_Texture.h"

#include "QF_File.h"

#include <vector>

class QR_TextureRecordingRender : public QR_RecordingRender
{
public:
	QR_TextureRecordingRender()
	{
		myMinTextureSize = 1;
		myMaxTextureSize = 4096;
		myMaxTextureAspectRatio = 4096;
	}

	bool PrepareTexture(QR_Texture* aTexture, const u32* const* aLevels, s32 aLevelCount, s32 anAlphaKind) override
	{
		myLog.Add("PrepareTexture %s %dx%d levels=%d alpha=%d face=%d", aTexture->myName.GetText(), aTexture->myWidth,
			aTexture->myHeight, aLevelCount, anAlphaKind, aTexture->myCubeFace);
		myLevels.clear();
		if (aLevels && aLevels[0] && !(aTexture->myFlags & QR_TEXTURE_COMPRESSED))
		{
			s32 width = aTexture->myWidth;
			s32 height = aTexture->myHeight;
			for (s32 i = 0; i < aLevelCount; ++i)
			{
				myLevels.emplace_back(aLevels[i], aLevels[i] + size_t(width) * size_t(height));
				width = width > 1 ? width / 2 : 1;
				height = height > 1 ? height / 2 : 1;
			}
		}
		if (!myPrepareResultFlag)
			return false;
		aTexture->myDeviceData = &myDeviceMarker;
		return true;
	}
	void ReleaseTexture(QR_Texture* aTexture) override
	{
		myLog.Add("ReleaseTexture %s", aTexture->myName.GetText());
		aTexture->myDeviceData = nullptr;
	}
	void UploadTexture(QR_Texture* aTexture, const u32* aPixels) override
	{
		myLog.Add("UploadTexture %s 0x%08x", aTexture->myName.GetText(), aPixels ? aPixels[0] : 0u);
	}
	bool LoadSpecialTexture(QR_Texture* aTexture, const char* aName) override
	{
		if (aTexture->myFlags & QR_TEXTURE_NO_DDS)
			return false;
		QF_File local;
		QF_File* file = QR_DdsFile::Open(aName, local);
		QR_DdsHeader header;
		if (!file || !QR_DdsFile::ReadHeader(file->GetData(), file->GetSize(), aName, header))
			return false;
		const bool keepAllFlag = (aTexture->myFlags & (QR_TEXTURE_NO_SKIP | QR_TEXTURE_EXACT_SIZE | QR_TEXTURE_NO_SKIP_2)) != 0;
		const QR_DdsLevels levels = QR_DdsFile::PickLevels(header, mySettings.myTextureQuality,
			aTexture->myLevelOverride, keepAllFlag, myMaxTextureSize);
		aTexture->mySourceWidth = header.myWidth;
		aTexture->mySourceHeight = header.myHeight;
		aTexture->myWidth = levels.myWidth;
		aTexture->myHeight = levels.myHeight;
		aTexture->myFormat = header.myFormat;
		aTexture->myAlphaKind = header.myAlphaFlag ? QR_ALPHA_BLEND : QR_ALPHA_OPAQUE;
		myLog.Add("LoadSpecialTexture %s %dx%d first=%d format=%d", aName, header.myWidth, header.myHeight,
			levels.myFirst, header.myFormat);
		return PrepareTexture(aTexture, nullptr, levels.myCount, aTexture->myAlphaKind);
	}

	bool myPrepareResultFlag = true;
	std::vector<std::vector<u32>> myLevels; // of the last PrepareTexture with texels
	int myDeviceMarker = 0;
};

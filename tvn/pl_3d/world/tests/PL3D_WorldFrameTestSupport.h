// The frame tests' renderer: the recording renderer that also logs the
// frame's markers ("Marker <text>" / "EndMarker"), its copies of the picture
// ("Copy <texture name> <rect or whole>") and its gamma and resolve calls,
// so that a test reads the passes of a frame in their order.
#pragma once

#include "QR_RecordingRender.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <string>
#include <utility>
#include <vector>

class PL3D_FrameRecordingRender : public QR_RecordingRender
{
public:
	void BeginPerfEvent(u32 /*aColor*/, const wchar_t* aName) override
	{
		std::string text;
		for (const wchar_t* c = aName; c && *c; ++c)
			text += char(*c);
		myLog.Add("Marker %s", text.c_str());
	}
	void EndPerfEvent() override { myLog.Add("EndMarker"); }
	bool BackbufferToTexture(QR_Texture* aTexture, const s32* aRect, const s32* aDestinationRect = nullptr) override
	{
		if (aRect && aDestinationRect)
			myLog.Add("Copy %s %d %d %d %d to %d %d %d %d", aTexture ? static_cast<const char*>(aTexture->myName) : "null", aRect[0],
				aRect[1], aRect[2], aRect[3], aDestinationRect[0], aDestinationRect[1], aDestinationRect[2], aDestinationRect[3]);
		else if (aRect)
			myLog.Add("Copy %s %d %d %d %d", aTexture ? static_cast<const char*>(aTexture->myName) : "null", aRect[0], aRect[1], aRect[2],
				aRect[3]);
		else
			myLog.Add("Copy %s whole", aTexture ? static_cast<const char*>(aTexture->myName) : "null");
		++myCopyCount;
		return true;
	}
	bool TextureToBackbuffer(QR_Texture* aTexture, const s32* aRect) override
	{
		myLog.Add("Show %s %d %d %d %d", aTexture ? static_cast<const char*>(aTexture->myName) : "null", aRect[0], aRect[1],
			aRect[2], aRect[3]);
		return true;
	}
	void SetGamma(const f32 aValues[4]) override
	{
		myLog.Add("SetGamma %.3f %.3f %.3f %.3f", aValues[0], aValues[1], aValues[2], aValues[3]);
	}
	bool SetRenderStates(const QR_RenderStates& aStates, s32 aMask) override
	{
		myLog.Add("States %d test=%d write=%d colour=%d blend=%d %d %d cull=%d stencil=%d %d %d", aMask,
			aStates.myDepthTestFlag, aStates.myDepthWriteFlag, aStates.myColorWriteMask, aStates.myBlendOverrideFlag,
			aStates.mySrcBlend, aStates.myDestBlend, aStates.myCullMode, aStates.myStencilTestFlag,
			aStates.myStencilFunction, aStates.myStencilRef);
		myLastStates = aStates;
		if (const QR_View* view = QR_View::ourCurrentView)
			myPlanesAtStates.push_back({view->myCamera.myNearPlane, view->myCamera.myFarPlane});
		return true;
	}
	bool SetRenderTarget(QR_Texture* aTexture, bool aUseDepthFlag, bool aForceFlag) override
	{
		myLog.Add("Target %s %d %d", aTexture ? static_cast<const char*>(aTexture->myName) : "null", aUseDepthFlag,
			aForceFlag);
		myRenderTarget = aTexture;
		return true;
	}
	bool ResolveScreen(bool aFlag, bool aCopyFlag) override
	{
		myLog.Add("ResolveScreen %d %d", aFlag, aCopyFlag);
		return true;
	}

	// The logged lines that start with aPrefix, in order.
	std::vector<std::string> LinesStartingWith(const char* aPrefix) const
	{
		std::vector<std::string> lines;
		const std::string prefix(aPrefix);
		for (const std::string& line : myLog.myLines)
			if (line.compare(0, prefix.size(), prefix) == 0)
				lines.push_back(line);
		return lines;
	}

	s32 myCopyCount = 0;
	// The current view's near and far planes at every render-state block.
	std::vector<std::pair<f32, f32>> myPlanesAtStates;
};

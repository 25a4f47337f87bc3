// What the producer camera tests share: a counting renderer that records
// every render and copy instead of drawing, and a widget with one or two
// fixed cameras.
#pragma once

#include "QR_Camera.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerCameraWidget.h"
#include "TVNP_ProducerViewRenderer.h"

#include <array>
#include <string>
#include <vector>

namespace TVNP_ProducerCameraTest
{
	// Renders nothing: counts the views (by the x of the camera's position,
	// which the test widgets set to their index) and keeps the copies.
	class CountingRenderer : public TVNP_ProducerViewRenderer
	{
	public:
		struct Copy
		{
			std::array<s32, 4> mySource;
			std::array<s32, 4> myDestination;
			bool myClearFlag;
		};

		bool GetTargetSize(s32& aWidthOut, s32& aHeightOut) override
		{
			aWidthOut = myWidth;
			aHeightOut = myHeight;
			return true;
		}
		const QR_Camera* GetWorldCamera() override { return &myCamera; }
		bool CreateFrameCache(const char* aName, s32, s32, QR_Texture*& aTextureOut, QR_SurfaceInstance*& aSurfaceOut) override
		{
			if (myRefusedName == aName)
				return false;
			// Never used as textures: only their being there counts.
			aTextureOut = reinterpret_cast<QR_Texture*>(&myFakeObject);
			aSurfaceOut = reinterpret_cast<QR_SurfaceInstance*>(&myFakeObject);
			++myCreatedCaches;
			return true;
		}
		void ReleaseFrameCache(QR_Texture*, QR_SurfaceInstance*) override {}
		void RenderView(const QR_Camera& aCamera, f32) override
		{
			myRenderedIndices.push_back(s32(aCamera.myWorldMatrix.m[3][0]));
		}
		void CopyToFrameCache(QR_Texture*, const s32 (&aSource)[4], const s32 (&aDestination)[4]) override
		{
			myCopies.push_back({{aSource[0], aSource[1], aSource[2], aSource[3]},
				{aDestination[0], aDestination[1], aDestination[2], aDestination[3]}, false});
		}
		void ClearFrameCacheRect(QR_Texture*, const s32 (&aRect)[4], const s32 (&aDestination)[4]) override
		{
			myCopies.push_back({{aRect[0], aRect[1], aRect[2], aRect[3]},
				{aDestination[0], aDestination[1], aDestination[2], aDestination[3]}, true});
		}
		void BeginCameraDrawing() override {}
		void EndCameraDrawing() override {}
		void DrawQuad(QR_SurfaceInstance*, const f32 (&)[4], u32, s32, s32) override { ++myQuads; }
		QR_SurfaceInstance* GetFlashSurface() override { return nullptr; }

		s32 myWidth = 1024;
		s32 myHeight = 768;
		QR_Camera myCamera;
		std::vector<s32> myRenderedIndices;
		std::vector<Copy> myCopies;
		s32 myCreatedCaches = 0;
		s32 myQuads = 0;
		s32 myFakeObject = 0;
		// The frame cache of this name cannot be made.
		std::string myRefusedName;
	};

	// A picture with camera 0 at (index, 50, 0), and camera 1 at
	// (index + 1000, 50, 0) when asked for two.
	class FixedCameraWidget : public TVNP_ProducerCameraWidget
	{
	public:
		FixedCameraWidget(const CreateInfo& anInfo, s32 anIndex, s32 aSortKey, bool aTwoCamerasFlag = false)
			: TVNP_ProducerCameraWidget(anInfo)
			, myIndex(anIndex)
			, myTwoCamerasFlag(aTwoCamerasFlag)
		{
			mySortKey = aSortKey;
		}
		bool GetCamera(TVNP_ProducerCameraState& aStateOut) override
		{
			aStateOut.myPosition = QC_Vector3f(f32(myIndex), 50.0f, 0.0f);
			return true;
		}
		bool GetSecondCamera(TVNP_ProducerCameraState& aStateOut) override
		{
			if (!myTwoCamerasFlag)
				return false;
			aStateOut.myPosition = QC_Vector3f(f32(myIndex + 1000), 50.0f, 0.0f);
			return true;
		}

		s32 myIndex;
		bool myTwoCamerasFlag;
	};

	inline TVNP_ProducerCameraWidget::CreateInfo MakeInfo(QG_Gui* aGui, s32 anId)
	{
		TVNP_ProducerCameraWidget::CreateInfo info;
		info.myGui = aGui;
		info.myId = anId;
		return info;
	}
}

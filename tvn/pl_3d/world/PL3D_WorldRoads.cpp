// The road passes: roads lie flat on the landscape, so they are drawn right
// after it in passes of their own, with the camera's planes pushed outwards
// by a small bias (the roads win the depth test against the ground under
// them), a forced surface pass per road mesh and fixed blend, stencil and fog
// settings per pass. Also the frame's road culling and the removal of a
// piece.
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldFrame.h"

#include "PL3D_Rep.h"
#include "PL3D_RoadPiece.h"

#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <cmath>

namespace
{
	// Draws the road pieces each frame and decides which of them take part. PrivCullRoads sets
	// every piece's enabled flag, and both the pass selection and the draw loop read it, so
	// culling has to come before the passes for them to see the current camera. The Render methods
	// choose blend, fog and stencil settings and hand a list to a PrivDraw helper, which biases
	// the camera planes, marks the surface instances with a pass index and ends in
	// PrivDrawRoadList. Camera planes, view flags and pass indices are shared with other drawing,
	// so each is put back after use.
	enum : s32
	{
		ROAD_PASS_SOFT_SUNLIGHT = 0,
		ROAD_PASS_HARD_SUNLIGHT = 1,
		ROAD_PASS_SUNLIGHT = 2,
		ROAD_PASS_DEPTH = 3,
	};
	// Indexed by the ROAD_PASS values above, as is ourRoadPassIndices, so the three must keep the
	// same order.
	const char* const ROAD_PASS_NAMES[4] = {
		"SoftShadowsSunLightPass", "HardAndNoShadowsSunLightPass", "SunLightPass", "DepthOnlyPass"};

	using RoadList = QC_GrowingArray<PL3D_RoadPiece*>;

	// The planes of the current view's camera pushed outwards by near x bias
	// for the life of the object, then put back.
	class locZPlaneBias
	{
	public:
		explicit locZPlaneBias(f32 aBias)
			: myView(QR_View::ourCurrentView)
		{
			if (!myView)
				return;
			QR_Camera& camera = myView->myCamera;
			myNear = camera.myNearPlane;
			myFar = camera.myFarPlane;
			// Both planes move by the same amount, so the depth range keeps its length: near 1,
			// far 1000 and a bias of 0.1 give 1.1 and 1000.1.
			camera.SetNearFar(myNear + myNear * aBias, myFar + myNear * aBias);
		}
		~locZPlaneBias()
		{
			if (myView)
				myView->myCamera.SetNearFar(myNear, myFar);
		}
		// A copy would put the planes back a second time, possibly in the middle of another pass.
		locZPlaneBias(const locZPlaneBias&) = delete;
		locZPlaneBias& operator=(const locZPlaneBias&) = delete;

	private:
		QR_View* myView;
		f32 myNear = 0.0f;
		f32 myFar = 0.0f;
	};

	// The surface of the first mesh of the first piece that has one.
	const QR_Surface* locFirstSurface(const RoadList& aList)
	{
		if (aList.Count() == 0)
			return nullptr;
		// Only the head of the list is asked; if it has no model the result is null, whatever the
		// later pieces hold.
		const PL3D_RoadPiece* piece = aList[0];
		const QR_MainObject* model = piece && piece->myRep ? piece->myRep->myModel : nullptr;
		if (!model || !model->myTemplate || !model->myBones)
			return nullptr;
		for (u32 b = 0; b < model->myTemplate->myBoneCount; ++b)
			if (model->myBones[b].mySurfaceInstance)
				return model->myBones[b].mySurfaceInstance->mySurface;
		return nullptr;
	}

	void locLookUpPass(const RoadList& aList, s32 aWhich)
	{
		// The index is looked up once and then shared by all lists. A negative value counts as not
		// known yet, so an empty list leaves it open for a later call.
		if (PL3D_World::ourRoadPassIndices[aWhich] >= 0)
			return;
		if (const QR_Surface* surface = locFirstSurface(aList))
			PL3D_World::ourRoadPassIndices[aWhich] = QR_Surface::GetPassIndex(surface, ROAD_PASS_NAMES[aWhich]);
	}

	void locApply(QR_RenderStates& aStates, s32 aMask)
	{
		if (QR_Render::ourRenderer)
			(void)QR_Render::ourRenderer->SetRenderStates(aStates, aMask);
	}

	// Blending on with the given factors (the blend group).
	void locBlend(QR_RenderStates& aStates, s32 aSource, s32 aDestination)
	{
		aStates.myBlendOverrideFlag = true;
		aStates.mySrcBlend = aSource;
		aStates.myDestBlend = aDestination;
	}

	// What every road pass shares: the point-light radius raised to 10, fog
	// on in the view, both put back at the end.
	class locRoadFrame
	{
	public:
		explicit locRoadFrame(QR_View* aView)
			: myView(aView)
			, myMinLightRange(QR_View::ourMinLightRange)
		{
			// This is a static of the view class, so without the destructor the value would reach
			// everything drawn after the roads. The fog flag is only saved here; callers choose it
			// for each pass through SetFogInPass.
			QR_View::ourMinLightRange = 10.0f;
			if (myView)
				myFogInPassFlag = myView->myFogColorInLightPasses;
		}
		~locRoadFrame()
		{
			QR_View::ourMinLightRange = myMinLightRange;
			if (myView)
				myView->myFogColorInLightPasses = myFogInPassFlag;
		}
		locRoadFrame(const locRoadFrame&) = delete;
		locRoadFrame& operator=(const locRoadFrame&) = delete;

		void SetFogInPass(bool aFlag)
		{
			if (myView)
				myView->myFogColorInLightPasses = aFlag;
		}

	private:
		QR_View* myView;
		f32 myMinLightRange;
		bool myFogInPassFlag = false;
	};
}

void PL3D_World::ApplyShadowColorConstants()
{
	f32 color[4];
	u32 packed = 0;
	u32 alpha = 0;
	// Only the four floats go to the shader; the packed colour and alpha are filled because the
	// call demands them.
	ComputeShadowColor(color, packed, alpha);
	if (QR_Render::ourRenderer)
		QR_Render::ourRenderer->SetPixelShaderConstants(PL3D_SHADOW_COLOR_REGISTER, color, 1);
}

// Calling this with -1 takes the forced pass off again. Disabled and inactive pieces are skipped,
// so the enabled flags must not change between setting and clearing, or a piece would keep its
// forced pass.
void PL3D_World::PrivSetRoadPassIndex(RoadList& aList, s32 aPassIndex)
{
	for (PL3D_RoadPiece* piece : aList)
	{
		PL3D_Rep* rep = piece->myRep;
		QR_MainObject* model = rep ? rep->myModel : nullptr;
		if (!model || !(rep->myFlags & PL3D_Rep::FLAG_ACTIVE) || !piece->myEnabledFlag || !model->myTemplate
			|| !model->myBones)
			continue;
		for (u32 b = 0; b < model->myTemplate->myBoneCount; ++b)
		{
			QR_SurfaceInstance* instance = model->myBones[b].mySurfaceInstance;
			if (!instance)
				continue;
			const s32 passes = instance->mySurface ? s32(instance->mySurface->myPasses.size()) : 0;
			// An index the surface does not have becomes -1: with three passes, 2 is kept and 3
			// turns into -1.
			instance->myPassIndex = aPassIndex >= 0 && aPassIndex < passes ? aPassIndex : -1;
		}
	}
}

// Queues the models in runs of equal z-write flag and draws each run under its own depth state.
// For flags on, on, off, the third piece triggers a flush of the first two with depth writing on,
// and the last flush draws the third with it off. CreateRoad puts z-writing pieces at the front,
// which keeps the runs few.
void PL3D_World::PrivDrawRoadList(RoadList& aList, s32 aPass, bool aSortedFlag, bool aZWriteOnlyFlag, bool aLightLimitFlag)
{
	QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return;
	// 1. The blocks applied here stay in force while the view draws.
	QR_RenderStates states;
	const bool applyFlag = view->myApplyStates;
	view->myApplyStates = false;
	// 2.
	bool depthWrite = aList.Count() > 0 && aList[0]->myZWriteFlag;
	// With z-writing pieces at the front, the first piece answers for the whole list. The view's
	// flag has to be restored on this way out too.
	if (aZWriteOnlyFlag && !depthWrite)
	{
		view->myApplyStates = applyFlag;
		return;
	}
	// The captures are references, so a flush uses depthWrite as it stands at that moment; it must
	// run before depthWrite changes to the next run's value.
	const auto flush = [&]() {
		states.myDepthWriteFlag = depthWrite;
		locApply(states, QR_RENDERSTATES_DEPTH);
		view->RenderPass(aPass, aSortedFlag);
	};
	// 3.
	s32 queued = 0;
	const f32* eye = view->myCamera.myWorldMatrix.m[3];
	for (PL3D_RoadPiece* piece : aList)
	{
		QR_MainObject* model = piece->myRep ? piece->myRep->myModel : nullptr;
		if (!model || !piece->myEnabledFlag || (!piece->myStaticFlag && !myRoadsFlag)
			|| (aZWriteOnlyFlag && !piece->myZWriteFlag))
			continue;
		const s32 lightLimit = view->myMaxLightsPerObject;
		if (aLightLimitFlag)
		{
			// From 500 units on, a piece gets a single light. The limit lives on the view, so it
			// is set around this one Render and put back before the next piece.
			const f32* p = model->myMatrix.m[3];
			if (std::hypot(p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]) >= 500.0f)
				view->myMaxLightsPerObject = 1;
		}
		if (piece->myZWriteFlag != depthWrite)
		{
			if (queued > 0)
				flush();
			queued = 0;
			depthWrite = piece->myZWriteFlag;
		}
		// A kind switched off in the console adds nothing to the queue, and a run that stays empty
		// is not flushed.
		if (piece->myZWriteFlag ? myRoadsRenderZWritesFlag : myRoadsRenderNoZWritesFlag)
		{
			model->Render(0xFFFFFFFFu);
			++queued;
		}
		if (aLightLimitFlag)
			view->myMaxLightsPerObject = lightLimit;
	}
	// 4.
	if (queued > 0)
		flush();
	// 5.
	view->myApplyStates = applyFlag;
}

void PL3D_World::PrivDrawRoadsBiased(RoadList& aList, bool aLightingFlag, QR_RenderStates& aStates, s32 aMask, f32 aBias)
{
	if (aList.Count() == 0)
		return;
	// A local object, so the planes stay pushed out until the draw below has finished and return
	// on leaving.
	locZPlaneBias bias(aBias);
	locApply(aStates, aMask);
	PrivSetRoadPassIndex(aList, -1);
	PrivDrawRoadList(aList, aLightingFlag ? -5 : 0, true, false, true);
}

void PL3D_World::PrivDrawRoadsSunlight(RoadList& aList, bool aSoftFlag, QR_RenderStates& aStates, s32 aMask, f32 aBias)
{
	if (aList.Count() == 0)
		return;
	locLookUpPass(aList, ROAD_PASS_SOFT_SUNLIGHT);
	locLookUpPass(aList, ROAD_PASS_HARD_SUNLIGHT);
	locZPlaneBias bias(aBias);
	ApplyShadowColorConstants();
	locApply(aStates, aMask);
	PrivSetRoadPassIndex(aList, ourRoadPassIndices[aSoftFlag ? ROAD_PASS_SOFT_SUNLIGHT : ROAD_PASS_HARD_SUNLIGHT]);
	PrivDrawRoadList(aList, QR_VIEW_PASS_LIGHT, false, false, false);
	// The index sits on the surface instances, which the light pass draws from too; left set, it
	// would force the sunlight pass there.
	PrivSetRoadPassIndex(aList, -1);
}

// Has no test for an empty list; RenderTwoLayerRoads makes it before calling.
void PL3D_World::PrivDrawTwoLayerRoadsSunlight(RoadList& aList, QR_RenderStates& aStates, f32 aBias)
{
	locLookUpPass(aList, ROAD_PASS_SUNLIGHT);
	locZPlaneBias bias(aBias);
	locApply(aStates, 0);
	PrivSetRoadPassIndex(aList, ourRoadPassIndices[ROAD_PASS_SUNLIGHT]);
	PrivDrawRoadList(aList, QR_VIEW_PASS_LIGHT, false, false, false);
	PrivSetRoadPassIndex(aList, -1);
}

// Meant as two calls a frame, sunlight first: its blend covers the ground by alpha, while the
// other call adds light on top, and covering afterwards would dim what was added. The fog flag is
// negated between them, so exactly one of the two has it on.
void PL3D_World::RenderTwoLayerRoads(bool aSunlightFlag)
{
	PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	QR_RenderStates states;
	{
		locRoadFrame frame(myView);
		if (myRoadsRender2LayeredFlag)
		{
			if (aSunlightFlag)
			{
				frame.SetFogInPass(myFogInFirstPassFlag);
				locBlend(states, QR_BLEND_SRC_ALPHA, QR_BLEND_INV_SRC_ALPHA);
				locApply(states, QR_RENDERSTATES_BLEND);
				if (myRoadsTwoLayers.Count() > 0)
					PrivDrawTwoLayerRoadsSunlight(myRoadsTwoLayers, states, tuning.myRoadsZPlaneZBias);
			}
			else
			{
				frame.SetFogInPass(!myFogInFirstPassFlag);
				locBlend(states, QR_BLEND_SRC_ALPHA, QR_BLEND_ONE);
				locApply(states, QR_RENDERSTATES_BLEND);
				PrivDrawRoadsBiased(myRoadsTwoLayers, true, states, 0, tuning.myRoadsZPlaneZBias);
			}
		}
	}
	// PrivDrawRoadList leaves its last depth-write setting in force; default states put the depth
	// group back.
	QR_RenderStates fresh;
	locApply(fresh, QR_RENDERSTATES_DEPTH);
}

void PL3D_World::RenderRoadDepthPass()
{
	if (myRoadPieces.Count() == 0 || !myRoadsRenderBaseLayersFlag)
		return;
	locZPlaneBias bias(PL3D_RenderTuning::ourTuning.myRoadsZPlaneZBias);
	locLookUpPass(myRoadPieces, ROAD_PASS_DEPTH);
	PrivSetRoadPassIndex(myRoadsPlain, ourRoadPassIndices[ROAD_PASS_DEPTH]);
	QR_RenderStates states;
	states.myDepthWriteFlag = true;
	// A mask of -1 has every bit set, so no state group is left over from earlier drawing.
	locApply(states, -1);
	PrivDrawRoadList(myRoadsPlain, 0, true, true, false);
	PrivSetRoadPassIndex(myRoadsPlain, -1);
}

// Each layer is drawn twice: the first pass covers by alpha, the second adds to it. With soft
// shadows the sunlight comes first and the point lights are added; otherwise the lights come first
// and the sunlight is added under a stencil test.
void PL3D_World::RenderRoadLayers(bool aSoftShadowsFlag)
{
	PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	// The soft path leaves the stencil group alone, so it is neither applied nor reset there.
	const s32 mask = aSoftShadowsFlag ? QR_RENDERSTATES_BLEND : (QR_RENDERSTATES_BLEND | QR_RENDERSTATES_STENCIL);
	{
		locRoadFrame frame(myView);
		struct Layer
		{
			RoadList* myList;
			f32 myBias;
			bool myOnFlag;
		};
		const Layer layers[2] = {{&myRoadsPlain, tuning.myRoadsZPlaneZBias, myRoadsRenderBaseLayersFlag},
			{&myRoadsOneLayer, tuning.myRoadsZPlaneZBiasOverlays, myRoadsRenderOverlaysFlag}};
		for (const Layer& layer : layers)
		{
			if (!layer.myOnFlag)
				continue;
			// Fresh for each layer, so the stencil settings of the previous layer do not carry
			// over.
			QR_RenderStates states;
			if (aSoftShadowsFlag)
			{
				frame.SetFogInPass(myFogInFirstPassFlag);
				locBlend(states, QR_BLEND_SRC_ALPHA, QR_BLEND_INV_SRC_ALPHA);
				locApply(states, QR_RENDERSTATES_BLEND);
				PrivDrawRoadsSunlight(*layer.myList, true, states, QR_RENDERSTATES_BLEND, layer.myBias);
				frame.SetFogInPass(!myFogInFirstPassFlag);
				locBlend(states, QR_BLEND_SRC_ALPHA, QR_BLEND_ONE);
				locApply(states, QR_RENDERSTATES_BLEND);
				PrivDrawRoadsBiased(*layer.myList, false, states, QR_RENDERSTATES_BLEND, layer.myBias);
			}
			else
			{
				frame.SetFogInPass(myFogInFirstPassFlag);
				locBlend(states, QR_BLEND_SRC_ALPHA, QR_BLEND_INV_SRC_ALPHA);
				states.myStencilTestFlag = false;
				PrivDrawRoadsBiased(*layer.myList, false, states, mask, layer.myBias);
				// The sunlight only where the stencil still holds the frame's
				// clear value.
				frame.SetFogInPass(!myFogInFirstPassFlag);
				locBlend(states, QR_BLEND_SRC_ALPHA, QR_BLEND_ONE);
				states.myStencilTestFlag = true;
				states.myStencilFunction = QR_CMP_EQUAL;
				states.myStencilRef = 32;
				states.myStencilMask = 255;
				states.myStencilWriteMask = 255;
				// Keeping the stencil in all three outcomes means the overlay layer tests the same
				// values as the base layer: a pixel holding 32 is lit in both, one holding 33 in
				// neither.
				states.myStencilPass = QR_STENCIL_KEEP;
				states.myStencilFail = QR_STENCIL_KEEP;
				states.myStencilDepthFail = QR_STENCIL_KEEP;
				PrivDrawRoadsSunlight(*layer.myList, false, states, mask, layer.myBias);
			}
		}
	}
	QR_RenderStates fresh;
	locApply(fresh, mask | QR_RENDERSTATES_DEPTH);
}

void PL3D_World::PrivCullRoads()
{
	// Without a view there is no eye position, and every piece ends up disabled.
	const f32* eye = myView ? myView->myCamera.myWorldMatrix.m[3] : nullptr;
	for (PL3D_RoadPiece* piece : myRoadPieces)
	{
		PL3D_Rep* rep = piece->myRep;
		QR_MainObject* model = rep ? rep->myModel : nullptr;
		bool visibleFlag = false;
		if (model && (rep->myFlags & PL3D_Rep::FLAG_ACTIVE) && eye)
		{
			if (piece->myStaticFlag)
				visibleFlag = model->IsVisible();
			else
			{
				const f32* p = model->myMatrix.m[3];
				const f32 distance = std::hypot(p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]);
				// The radius is added so that a large piece is measured from its edge: with radius
				// 50 it goes at 400 units. Static pieces skip this distance test.
				visibleFlag = distance < model->GetBoundingRadius(true) + 350.0f && model->IsVisible();
			}
		}
		// Inactive representations get false here, which keeps them out of PrivDrawRoadList, as
		// that makes no active test of its own.
		piece->myEnabledFlag = visibleFlag;
		// The top byte of the colour is alpha; a fully transparent model stays enabled but is
		// spared the update.
		if (visibleFlag && (model->myColor >> 24) != 0)
			model->Update(model->myMatrix, true);
	}
}

// Finds the piece through the lists by type and takes it out of its list and the list of all
// pieces before deleting it, so neither keeps a dangling pointer. An unknown representation
// changes nothing.
void PL3D_World::RemoveRoadPiece(const PL3D_Rep* aRep)
{
	for (RoadList* list : {&myRoadsPlain, &myRoadsOneLayer, &myRoadsTwoLayers})
	{
		for (s32 i = 0; i < list->Count(); ++i)
		{
			PL3D_RoadPiece* piece = (*list)[i];
			if (piece->myRep != aRep)
				continue;
			(void)list->RemoveAtIndex(i);
			(void)myRoadPieces.RemoveInOrder(piece);
			delete piece;
			return;
		}
	}
}

void PL3D_World::PrivDeleteRoadPieces()
{
	// The lists by type hold the same pointers as myRoadPieces, so deleting through this one alone
	// frees each piece once; all four are emptied afterwards.
	for (PL3D_RoadPiece* piece : myRoadPieces)
		delete piece;
	for (RoadList* list : {&myRoadPieces, &myRoadsPlain, &myRoadsOneLayer, &myRoadsTwoLayers})
		(void)list->SetSize(0);
}

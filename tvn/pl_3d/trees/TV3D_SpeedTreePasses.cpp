// The trees' drawing: the manager's shaders and tree surfaces, the forest's
// passes (billboards, fronds, leaves, branches) and the template's draws of
// one object's part or one type's billboards.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeShaderText.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_ShaderRegisters.h"

#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
	// The order must follow the SURFACE_ constants, because the same index picks the name here and
	// the slot in mySurfaces.
	const char* const locSurfaceNames[TV3D_SpeedTree::SURFACE_COUNT] = {"surfaces/game/speedtree_branches.sur",
		"surfaces/game/speedtree_fronds.sur", "surfaces/game/speedtree_leaves.sur",
		"surfaces/game/speedtree_billboards.sur"};

	// Unpacks a word with alpha in the top byte, then red, green and blue, into a register of 0 to
	// 1 values: 0x80FF0000 becomes (1, 0, 0, 0.502).
	void locColor(u32 aWord, f32* aRegister)
	{
		TV3D_SetRegister(aRegister, f32((aWord >> 16) & 0xFFu) / 255.0f, f32((aWord >> 8) & 0xFFu) / 255.0f, f32(aWord & 0xFFu) / 255.0f,
			f32(aWord >> 24) / 255.0f);
	}

	// A pass's GPU marker.
	class locMarker
	{
	public:
		// The event opens here and closes in the destructor, so a marker must live in the block of
		// its pass.
		explicit locMarker(const wchar_t* aName)
		{
			if (QR_Render::ourRenderer)
				QR_Render::ourRenderer->BeginPerfEvent(0xFFFFFFFFu, aName);
		}
		~locMarker()
		{
			if (QR_Render::ourRenderer)
				QR_Render::ourRenderer->EndPerfEvent();
		}
		// A copy would end the same event a second time.
		locMarker(const locMarker&) = delete;
		locMarker& operator=(const locMarker&) = delete;
	};

	// The tree passes draw both faces: the kit's leaves and fronds are
	// single quads, its branch tubes are seen from inside at their cut ends.
	void locTreeStates()
	{
		// The renderer is used without a test, so callers must have checked it.
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		(void)QR_Render::ourRenderer->SetRenderStates(states, -1);
	}
}

// Makes the shaders and loads the surfaces on the first call that finds a renderer. The outcome is
// remembered, failure included, so a shader that cannot be made is not tried again until
// PrivReleaseDrawing clears the flags. A call without a renderer does not use up the attempt.
bool TV3D_SpeedTree::PrepareDrawing()
{
	if (myDrawingTriedFlag)
		return myDrawingReadyFlag;
	if (!QR_Render::ourRenderer)
		return false;
	myDrawingTriedFlag = true;
	auto make = [](const char* aName, const std::string& aText, const QR_VertexElement* aLayout,
					s32 aRegisters) -> QR_CustomShader* {
		QR_CustomShader* shader = QR_CustomShader::Create();
		if (!shader || !shader->Init(aName, aText.c_str(), aLayout, aRegisters, true))
		{
			delete shader;
			QC_ERROR("TECHTEAM: TV3D_SpeedTree: the tree shader %s could not be made", aName);
			return nullptr;
		}
		return shader;
	};
	myBranchShader = make("speedtree_branches", TV3D_SpeedTreeShaderText::Branches(),
		TV3D_SpeedTreeShaderText::BranchLayout(), TV3D_SpeedTreeShaderText::BRANCH_REGISTERS);
	// The leaf shader needs its fixed registers and, right behind them, one register for each
	// entry of the cluster table.
	myLeafShader = make("speedtree_leaves", TV3D_SpeedTreeShaderText::Leaves(), TV3D_SpeedTreeShaderText::LeafLayout(),
		TV3D_SpeedTreeShaderText::LEAF_TABLE_REGISTER + TV3D_SpeedTreeShaderText::LEAF_TABLE_ENTRIES);
	myBillboardShader = make("speedtree_billboards", TV3D_SpeedTreeShaderText::Billboards(),
		TV3D_SpeedTreeShaderText::BillboardLayout(), TV3D_SpeedTreeShaderText::BILLBOARD_REGISTERS);
	for (s32 s = 0; s < SURFACE_COUNT; ++s)
	{
		mySurfaces[s] = QR_Surface::GetSurfaceInstance(locSurfaceNames[s], 0, nullptr);
		if (!mySurfaces[s])
			QC_ERROR("TECHTEAM: TV3D_SpeedTree: the tree surface %s could not be loaded", locSurfaceNames[s]);
	}
	// Only the shaders decide readiness. A missing surface is reported above, and the draws then
	// skip its object constants.
	myDrawingReadyFlag = myBranchShader && myLeafShader && myBillboardShader;
	return myDrawingReadyFlag;
}

void TV3D_SpeedTree::PrivReleaseDrawing()
{
	delete myBranchShader;
	delete myLeafShader;
	delete myBillboardShader;
	myBranchShader = myLeafShader = myBillboardShader = nullptr;
	ReleaseProcessorBillboards();
	delete myShadowShader;
	myShadowShader = nullptr;
	myShadowShaderTriedFlag = false;
	for (QR_SurfaceInstance*& surface : mySurfaces)
	{
		delete surface;
		surface = nullptr;
	}
	// Clearing both flags lets the next PrepareDrawing build everything anew; otherwise it would
	// report ready with null shaders.
	myDrawingTriedFlag = myDrawingReadyFlag = false;
}

// Fills the 12 registers that the tree shaders share: view in 0 to 3, projection in 4 to 7, fog in
// 8, light direction in 9, ambient in 10 and directional colour in 11. Registers from 12 on belong
// to the caller. Without a current view all 12 stay zero.
void TV3D_SpeedTree::FillCommonRegisters(f32 (*someRegistersOut)[4]) const
{
	const QR_View* view = QR_View::ourCurrentView;
	for (s32 r = 0; r < 12; ++r)
		TV3D_SetRegister(someRegistersOut[r], 0.0f, 0.0f, 0.0f, 0.0f);
	if (!view)
		return;
	TV3D_SetTransposedRegisters(view->myViewMatrix, &someRegistersOut[0]);
	TV3D_SetTransposedRegisters(view->GetCamera().myRenderProjection, &someRegistersOut[4]);
	// Slope and offset of a linear fog term, with the range held at 1 or more against a division
	// by zero. A fog from 100 to 300 gives -0.005 and 1.5, which yields 1 at depth 100 and 0 at
	// 300.
	const f32 range = std::max(view->myFogEnd - view->myFogStart, 1.0f);
	TV3D_SetRegister(someRegistersOut[8], -1.0f / range, view->myFogEnd / range, 0.0f, 0.0f);
	const QC_Matrix44& m = view->myViewMatrix;
	f32 light[3];
	// The light is a direction, so only the rotation part of the view matrix is applied. It is
	// normalised afterwards, and a zero light stays zero.
	for (s32 k = 0; k < 3; ++k)
		light[k] = myLightDirection[0] * m.m[0][k] + myLightDirection[1] * m.m[1][k] + myLightDirection[2] * m.m[2][k];
	const f32 length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
	const f32 inverse = length > 0.0f ? 1.0f / length : 0.0f;
	TV3D_SetRegister(someRegistersOut[9], light[0] * inverse, light[1] * inverse, light[2] * inverse, 0.0f);
	TV3D_SetRegister(someRegistersOut[10], myAmbientColor[0], myAmbientColor[1], myAmbientColor[2], 1.0f);
	TV3D_SetRegister(someRegistersOut[11], myDirectionalColor[0] * myOverbright, myDirectionalColor[1] * myOverbright,
		myDirectionalColor[2] * myOverbright, 1.0f);
}

// The pending models are spawned even when there is no renderer or view, and before the device
// lock is taken. The lock then spans all forests, so a return added between entering and leaving
// must release it.
void TV3D_SpeedTree::RenderPasses()
{
	std::fill(std::begin(myPassDrawCounts), std::end(myPassDrawCounts), 0);
	// The effect models the frame's trees asked for (main thread).
	SpawnPending();
	if (!QR_Render::ourRenderer || !QR_View::ourCurrentView)
		return;
	(void)PrepareDrawing();
	QR_Render::EnterDeviceLock();
	for (s32 i = 0; i < myForests.Count(); ++i)
		if (myForests[i])
			myForests[i]->RenderPasses();
	QR_Render::LeaveDeviceLock();
}

// Draws in the order billboards, fronds, leaves, branches. Render mode 1 runs these four, 2 to 5
// pick branches, fronds, leaves or placed billboards alone, and 6 draws the processor's
// billboards. A secondary view gets no fronds, leaves or branches.
void TV3D_SpeedTreeForest::RenderPasses()
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!manager || !renderer)
		return;
	const s32 mode = manager->myRenderMode;
	const bool readyFlag = manager->PrepareDrawing();
	const bool secondaryFlag = manager->mySecondaryViewFlag;
	// The two arrays are indexed together, so the shorter one sets the limit.
	const s32 count = std::min(myTrees.Count(), myTreeStates.Count());
	// Both state bits must be set; a tree that is in view but not marked as drawn is passed over.
	auto drawn = [&](s32 anIndex) {
		return myTrees[anIndex] && (myTreeStates[anIndex] & (STATE_IN_VIEW | STATE_DRAWN)) == (STATE_IN_VIEW | STATE_DRAWN);
	};
	// 1.
	(void)renderer->SetRenderStates(QR_RenderStates(), -1);
	// 2. The placed billboards of each type, one call a type.
	{
		locMarker marker(L"Billboards");
		if (readyFlag && (mode == 1 || mode == 5))
		{
			locTreeStates();
			// The first tree that is not an instance starts the chain of types, which then runs
			// through myNextTypeIndex.
			s32 index = -1;
			for (s32 i = 0; i < myTrees.Count() && index < 0; ++i)
				if (myTrees[i] && !myTrees[i]->IsInstance())
					index = i;
			// The visit count ends the walk even if the chain loops back on itself; the index test
			// ends it at a negative or too large link.
			for (s32 visits = 0; index >= 0 && index < myTrees.Count() && visits < myTrees.Count(); ++visits)
			{
				TV3D_SpeedTreeObject* own = myTrees[index];
				TV3D_SpeedTreeTemplateData* shared = own ? own->GetTemplate() : nullptr;
				if (!shared)
					break;
				// The visible mark is ignored in a secondary view, so there each type is drawn
				// unless it has FLAG_NO_BILLBOARDS.
				if ((shared->myVisibleThisFrameFlag || secondaryFlag) && !(shared->myDefaultFlags & TV3D_SpeedTreeObject::FLAG_NO_BILLBOARDS)
					&& shared->RenderBillboardsGPUPlaced())
					++manager->myPassDrawCounts[0];
				index = shared->myNextTypeIndex;
			}
		}
		if (readyFlag && mode == 6)
		{
			locTreeStates();
			manager->myPassDrawCounts[0] += manager->RenderProcessorBillboards(*this);
		}
	}
	// 3.
	{
		locMarker marker(L"Fronds");
		if (readyFlag && !secondaryFlag && (mode == 1 || mode == 3))
		{
			locTreeStates();
			for (s32 i = 0; i < count; ++i)
				if (drawn(i) && myTrees[i]->GetTemplate() && myTrees[i]->GetTemplate()->RenderFronds(*myTrees[i]))
					++manager->myPassDrawCounts[1];
		}
	}
	// 4.
	{
		locMarker marker(L"Leaves");
		if (readyFlag && !secondaryFlag && (mode == 1 || mode == 4))
		{
			locTreeStates();
			// Clearing the flags first makes the first tree of each type rebuild the rocking table
			// and the others reuse it. Inside the drawing loop this would rebuild the table for
			// every tree.
			for (s32 i = 0; i < count; ++i)
				if (myTrees[i] && myTrees[i]->GetTemplate())
					myTrees[i]->GetTemplate()->myLeafTableUploadedFlag = false;
			for (s32 i = 0; i < count; ++i)
				if (drawn(i) && myTrees[i]->GetTemplate() && myTrees[i]->GetTemplate()->RenderLeaves(*myTrees[i]))
					++manager->myPassDrawCounts[2];
		}
	}
	// 5.
	{
		locMarker marker(L"Branches");
		if (readyFlag && !secondaryFlag && (mode == 1 || mode == 2))
		{
			locTreeStates();
			for (s32 i = 0; i < count; ++i)
				if (drawn(i) && myTrees[i]->GetTemplate() && myTrees[i]->GetTemplate()->RenderBranches(*myTrees[i]))
					++manager->myPassDrawCounts[3];
		}
	}
	// 6.
	(void)renderer->SetRenderStates(QR_RenderStates(), -1);
}

// Refills the type's static buffers only when they are marked dirty. An instance borrows the kit
// tree of its source; with no kit tree the result is false and the caller skips its draw.
bool TV3D_SpeedTreeTemplateData::PrivRefreshFor(const TV3D_SpeedTreeObject& anObject)
{
	if (!myStaticBuffersDirtyFlag)
		return true;
	const TV3D_SpeedTreeObject* source = anObject.GetSource() ? anObject.GetSource() : &anObject;
	CSpeedTreeRT* kit = source->GetKitTree();
	if (!kit)
		return false;
	// The fills look from the kit's canonical camera; the frame's camera
	// comes back for the draws after them.
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	f32 position[3] = {}, direction[3] = {0.0f, 0.0f, 1.0f};
	if (manager)
	{
		std::copy(manager->myCameraPosition, manager->myCameraPosition + 3, position);
		std::copy(manager->myCameraDirection, manager->myCameraDirection + 3, direction);
	}
	// The saved camera is put back whether or not the refresh succeeds.
	const bool okFlag = RefreshStaticGPUBuffers(*this, *kit);
	if (manager)
		manager->SetCamera(position, direction);
	return okFlag;
}

// Fronds and branches share the branch shader and its register layout. They differ in buffers,
// alpha, light and surface, which the flag selects. Everything that can reject the draw comes
// before the shader is activated, so Activate and Deactivate stay paired.
bool TV3D_SpeedTreeTemplateData::PrivDrawStrips(const TV3D_SpeedTreeObject& anObject, bool aFrondsFlag)
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!manager || !renderer || !manager->myBranchShader)
		return false;
	// The level and its alpha.
	s32 level = 0;
	f32 alpha = 0.0f;
	QR_VertexBuffer* vertices = nullptr;
	QR_IndexBuffer* indices = nullptr;
	s32 vertexCount = 0, indexCount = 0;
	if (aFrondsFlag)
	{
		if (myFrondLodCount <= 0 || myFrondIndexBuffers.empty())
			return false;
		alpha = anObject.GetFrondAlpha();
		vertices = myFrondVertexBuffer;
		// Fronds use only their first index buffer, whatever the tree's distance; the fade is left
		// to the alpha.
		indices = myFrondIndexBuffers[0];
		vertexCount = myFrondVertexCount;
		indexCount = myFrondIndexCounts.empty() ? 0 : myFrondIndexCounts[0];
	}
	else
	{
		level = GetBranchLod(anObject);
		alpha = anObject.GetBranchAlpha();
		if (level < 0 || level >= s32(myBranchIndexCounts.size()))
			return false;
		vertices = myBranchVertexBuffer;
		indices = myBranchIndexBuffer;
		vertexCount = myBranchVertexCount;
		// Each level is drawn from index 0 with its own count, so the levels must share the start
		// of the one index buffer.
		indexCount = myBranchIndexCounts[size_t(level)];
	}
	// Fewer than three indices make no triangle. The cheap tests stand before the refresh, so an
	// invisible part does not trigger a refill.
	if (alpha <= 0.0f || indexCount < 3 || !vertices || !indices)
		return false;
	if (!PrivRefreshFor(anObject))
		return false;
	f32 registers[TV3D_SpeedTreeShaderText::BRANCH_REGISTERS][4];
	manager->FillCommonRegisters(registers);
	// The light setters must follow FillCommonRegisters, which clears the first 12 registers.
	if (aFrondsFlag)
		manager->SetTopLight(registers);
	else
		manager->SetTreeLight(registers);
	TV3D_SetTransposedRegisters(anObject.mySwayedWorldMatrix, &registers[12]);
	locColor(anObject.myPackedColor, registers[16]);
	// The part's fade replaces the alpha that came with the packed colour.
	registers[16][3] = alpha;
	QR_SurfaceInstance* surface = manager->mySurfaces[aFrondsFlag ? TV3D_SpeedTree::SURFACE_FRONDS : TV3D_SpeedTree::SURFACE_BRANCHES];
	if (surface)
		renderer->SetObjectConstants(surface, 0xFF000000u | (anObject.myBillboardColor & 0x00FFFFFFu),
			QI_Time::ourCurrentTime.load(), -1);
	TV3D_SpeedTree::SetFadeAlphaReference(alpha, manager->myAlphaReference);
	manager->myBranchShader->Activate();
	manager->myBranchShader->SetConstants(0, TV3D_SpeedTreeShaderText::BRANCH_REGISTERS, &registers[0][0]);
	// The kit's strips are triangle lists.
	QR_VertexBuffer* streams[2] = {vertices, nullptr};
	renderer->DrawIndexedVertexBufferRange(streams, indices, QR_PRIM_TRIANGLE_LIST, 0, vertexCount, 0, indexCount / 3);
	manager->myBranchShader->Deactivate();
	return true;
}

bool TV3D_SpeedTreeTemplateData::RenderFronds(const TV3D_SpeedTreeObject& anObject)
{
	if (anObject.myLod <= 0.0f || myFrondVertexCount <= 0)
		return false;
	return PrivDrawStrips(anObject, true);
}

bool TV3D_SpeedTreeTemplateData::RenderBranches(const TV3D_SpeedTreeObject& anObject)
{
	if (anObject.myLod <= 0.0f || myBranchVertexCount <= 0)
		return false;
	return PrivDrawStrips(anObject, false);
}

// Turns each leaf cluster's offset by a small angle that swings with time and writes the result to
// the upload copy. myLeafClusterTable stays untouched, so the rotations do not add up from frame
// to frame.
void TV3D_SpeedTreeTemplateData::UpdateLeafRockingTable()
{
	// 1.
	const s32 n = myLeafClusterCount;
	// One zero entry leads the copy, so cluster e sits at e + 1: three clusters take 16 floats. If
	// the table is shorter than the count, the rest stays zero.
	myLeafClusterUpload.assign(size_t(n + 1) * 4, 0.0f);
	std::copy(myLeafClusterTable.begin(), myLeafClusterTable.begin() + std::min<size_t>(myLeafClusterTable.size(), size_t(n) * 4),
		myLeafClusterUpload.begin() + 4);
	// 2. - 3.
	const TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	const f32 k = (manager ? manager->myWindStrength : 0.0f) * 0.1f * 0.125f;
	const f32 now = QI_Time::ourCurrentTime.load();
	for (s32 e = 0; e < n; ++e)
	{
		const s32 group = e / 4;
		// Clusters rock in groups of four, and neighbouring groups turn opposite ways. A strength
		// of 2 gives k = 0.025, hence swings of 0.05 and 0.075 radians; without wind 0.025 and
		// 0.05 remain.
		const f32 angle = group % 2 == 0 ? (k + 0.025f) * std::sin(now) : -(k + 0.05f) * std::sin(now);
		const f32 c = std::cos(angle), s = std::sin(angle);
		f32* entry = &myLeafClusterUpload[size_t(e + 1) * 4];
		// Both values are taken before entry[0] is overwritten, since the second line of the
		// rotation needs the old x.
		const f32 x = entry[0], y = entry[1];
		entry[0] = x * c - y * s;
		entry[1] = x * s + y * c;
		entry[3] = 1.0f;
	}
	myLeafTableUploadedFlag = true;
}

bool TV3D_SpeedTreeTemplateData::RenderLeaves(const TV3D_SpeedTreeObject& anObject)
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	QR_Render* renderer = QR_Render::ourRenderer;
	// 1.
	if (!manager || !renderer || !manager->myLeafShader || anObject.myLod <= 0.0f || myLeafCount <= 0
		|| !myLeafVertexBuffer || !myLeafIndexBuffer)
		return false;
	// A tree has one or two leaf levels at a time, each with its own alpha; a negative second
	// level means there is just one.
	const LeafLods lods = GetLeafLods(anObject);
	if (lods.myFirst < 0 || lods.myFirst >= myLeafLodCount)
		return false;
	if (!PrivRefreshFor(anObject))
		return false;
	// 2.
	if (!myLeafTableUploadedFlag)
		UpdateLeafRockingTable();
	// 3.
	if (lods.myFirstAlpha <= 0.0f || anObject.myFade <= 0.0f)
		return false;
	// The upload is capped at the size of the shader's table.
	const s32 entries = std::min(myLeafClusterCount, s32(TV3D_SpeedTreeShaderText::LEAF_TABLE_ENTRIES));
	f32 registers[TV3D_SpeedTreeShaderText::LEAF_TABLE_REGISTER][4];
	manager->FillCommonRegisters(registers);
	manager->SetTreeLight(registers);
	TV3D_SetTransposedRegisters(anObject.mySwayedWorldMatrix, &registers[12]);
	f32 alphas[3] = {};
	auto put = [&alphas](s32 aLevel, f32 anAlpha) {
		// The slot is the level modulo 3, so two neighbouring levels get different slots: levels 2
		// and 3 use slots 2 and 0.
		if (aLevel >= 0)
			alphas[aLevel % 3] = anAlpha;
	};
	put(lods.myFirst, lods.myFirstAlpha);
	put(lods.mySecond, lods.mySecondAlpha);
	TV3D_SetRegister(registers[16], alphas[0], alphas[1], alphas[2], anObject.mySizeFactor);
	locColor(anObject.myBillboardColor | 0xFF000000u, registers[17]);
	QR_SurfaceInstance* surface = manager->mySurfaces[TV3D_SpeedTree::SURFACE_LEAVES];
	if (surface)
		renderer->SetObjectConstants(surface, 0xFFFFFFFFu, QI_Time::ourCurrentTime.load(), -1);
	manager->myLeafShader->Activate();
	manager->myLeafShader->SetConstants(0, TV3D_SpeedTreeShaderText::LEAF_TABLE_REGISTER, &registers[0][0]);
	// The upload starts after the leading zero entry, which puts cluster 0 at LEAF_TABLE_REGISTER.
	if (entries > 0)
		manager->myLeafShader->SetConstants(TV3D_SpeedTreeShaderText::LEAF_TABLE_REGISTER, entries, &myLeafClusterUpload[4]);
	// 4. The two levels lie one after the other in the buffers.
	const LeafLod& first = myLeafLods[lods.myFirst];
	s32 vertexCount = first.myVertexCount, indexCount = first.myIndexCount;
	// Both levels go out in one call that starts at the first level, so the second must directly
	// follow it. With 600 and 300 indices the call draws 300 triangles.
	if (lods.mySecond >= 0 && lods.mySecond < myLeafLodCount)
	{
		vertexCount += myLeafLods[lods.mySecond].myVertexCount;
		indexCount += myLeafLods[lods.mySecond].myIndexCount;
	}
	if (indexCount < 3)
		return false;
	QR_VertexBuffer* streams[2] = {myLeafVertexBuffer, nullptr};
	renderer->DrawIndexedVertexBufferRange(streams, myLeafIndexBuffer, QR_PRIM_TRIANGLE_LIST, first.myFirstVertex, vertexCount,
		first.myFirstIndex, indexCount / 3);
	manager->myLeafShader->Deactivate();
	return true;
}

// Draws all billboards of the type, one call for each chunk. The vertex buffers stay as they are
// between frames; the camera's turn and the corners travel in registers, and only the colours are
// rewritten. The type's first object supplies the kit tree for a refresh.
bool TV3D_SpeedTreeTemplateData::RenderBillboardsGPUPlaced()
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	// 1.
	TV3D_SpeedTreeObject* first = myOwnerForest ? myOwnerForest->GetTree(myFirstObjectIndex) : nullptr;
	if (!manager || !renderer || !view || !first || !manager->myBillboardShader || !PrivRefreshFor(*first))
		return false;
	// 2. The tilt towards a camera that looks down, and the corner scale.
	const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
	// The clamp keeps rounding from pushing the value outside the range of asin.
	const f32 vertical = std::clamp(camera.m[2][1], -1.0f, 1.0f);
	// A camera looking straight down gives -90 degrees, which tilts the billboards by about -60,
	// or by -22.5 in the top view.
	const f32 tilt = std::asin(vertical) * (manager->myTopViewFlag ? 0.25f : 0.6667f);
	const f32 g = manager->myTopViewFlag ? 1.5f : 1.0f;
	f32 registers[TV3D_SpeedTreeShaderText::BILLBOARD_REGISTERS][4];
	manager->FillCommonRegisters(registers);
	f32 fx = camera.m[2][0], fz = camera.m[2][2];
	const f32 length = std::sqrt(fx * fx + fz * fz);
	// Only the horizontal heading counts. A camera that looks straight up or down has none, so the
	// z axis stands in and the division by zero is avoided.
	if (length > 1e-6f)
	{
		fx /= length;
		fz /= length;
	}
	else
	{
		fx = 0.0f;
		fz = 1.0f;
	}
	// Registers 12 to 14 hold an upright frame: across, up and forward. A heading of (0, 0, 1)
	// gives (1, 0, 0) for across.
	TV3D_SetRegister(registers[12], fz, 0.0f, -fx, 0.0f);
	TV3D_SetRegister(registers[13], 0.0f, 1.0f, 0.0f, 0.0f);
	TV3D_SetRegister(registers[14], fx, 0.0f, fz, 0.0f);
	// 3. The type's corners in the billboard's own plane: the signed half
	// width across, the height up, tilted about the horizontal axis.
	const f32 c = std::cos(tilt), s = std::sin(tilt);
	for (s32 k = 0; k < 4; ++k)
	{
		const f32* corner = myBillboardCorners + k * 4;
		// The horizontal distance from the trunk's axis becomes the half width, negative for
		// corners 0 and 3. A corner at x = 3 and z = 4 lies 5 to one side.
		const f32 across = std::sqrt(corner[0] * corner[0] + corner[2] * corner[2]) * (k == 0 || k == 3 ? -1.0f : 1.0f);
		const f32 up = corner[1];
		// Tilting shares the height between up and depth: a height of 10 at -60 degrees gives 5 up
		// and -8.66 in depth, both then scaled by g.
		TV3D_SetRegister(registers[15 + k], g * across, g * up * c, g * up * s, 1.0f);
	}
	manager->FillBillboardSectorRegisters(*first, registers[19], registers[20]);
	// 5. The colours of the objects, chunk by chunk.
	const QC_GrowingArray<u32>& colors = manager->mySecondaryViewFlag ? myOwnerForest->myTreeColorsB : myOwnerForest->myTreeColorsA;
	QR_SurfaceInstance* surface = manager->mySurfaces[TV3D_SpeedTree::SURFACE_BILLBOARDS];
	if (surface)
		renderer->SetObjectConstants(surface, 0xFFFFFFFFu, QI_Time::ourCurrentTime.load(), -1);
	manager->myBillboardShader->Activate();
	manager->myBillboardShader->SetConstants(0, TV3D_SpeedTreeShaderText::BILLBOARD_REGISTERS, &registers[0][0]);
	bool drawnFlag = false;
	// The index runs on through the chunks, so the type's objects must lie one after the other in
	// the forest, in the order they were written. From a first index of 100, a chunk of 64 makes
	// the next one start at 164.
	s32 objectIndex = myFirstObjectIndex;
	for (BillboardChunk& chunk : myBillboardChunks)
	{
		const s32 written = chunk.myWrittenCount;
		if (written <= 0 || !chunk.myVertexBuffer || !chunk.myIndexBuffer || !chunk.myColorBuffer)
			continue;
		void* pointer = nullptr;
		if (!renderer->LockVertexBuffer(chunk.myColorBuffer, &pointer, 0, 4 * written, false) || !pointer)
		{
			QC_ERROR("Speedtree failed to allocate vertexbuffer , num %d", 4 * written);
			// Chunks already drawn still count, and leaving the loop this way still reaches the
			// Deactivate below.
			break;
		}
		u32* out = static_cast<u32*>(pointer);
		for (s32 i = 0; i < written; ++i)
		{
			const s32 index = objectIndex + i;
			// An object without an entry in the colour array gets 0 instead of a read past its
			// end.
			const u32 color = index >= 0 && index < colors.Count() ? colors[index] : 0u;
			for (s32 k = 0; k < 4; ++k)
				out[i * 4 + k] = color;
		}
		// The colours must be unlocked before the draw that reads them.
		renderer->UnlockVertexBuffer(chunk.myColorBuffer);
		objectIndex += written;
		// 6. - 7.
		QR_VertexBuffer* streams[3] = {chunk.myVertexBuffer, chunk.myColorBuffer, nullptr};
		// Each billboard has four vertices and two triangles: 10 billboards make 40 and 20.
		renderer->DrawIndexedVertexBufferRange(streams, chunk.myIndexBuffer, QR_PRIM_TRIANGLE_LIST, 0, 4 * written, 0, 2 * written);
		drawnFlag = true;
	}
	manager->myBillboardShader->Deactivate();
	return drawnFlag;
}

/*
 * Draws the balance between two teams as one or two animated models inside the widget's rectangle.
 * Setup from the data blocks gives the models, camera and thresholds that Draw depends on;
 * ReadFrame condenses the player view into a Frame, which SetFrame hands over before drawing. Draw
 * turns the frame's destruction into an animation level and its balance into a split point, then
 * queues the models through PrivDrawModel. Clan emblems are textures put on the loaded models, so
 * they need the block setup first.
 */
#include "PLP_DominationBar.h"

#include "PLP_Player.h"
#include "TVNP_ClanMatchSource.h"
#include "TVNP_GameMode.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "TVNO_GameMode.h"

#include <algorithm>

PLP_DominationBar::Frame PLP_DominationBar::ReadFrame(const PLP_Player& aView, const PLCO_TeamPair* aTeams)
{
	Frame frame;
	frame.myBalance = aView.GetBalanceFactor();
	frame.myFixedShare = aView.GetGameModeData().GetBalanceSnapshot();
	const TVNP_GameMode* mode = aView.GetClientGameMode();
	frame.myAssaultFlag = mode && mode->GetKind() == TVNO_GameMode::MODE_ASSAULT;
	frame.myLocalIsFirstTeamFlag = IsLocalTeamFirst(aView, aTeams);
	f32 sum = 0.0f;
	constexpr s32 cells = PLP_Player::DESTRUCTION_GRID_SIDE * PLP_Player::DESTRUCTION_GRID_SIDE;
	// The sum covers the full grid, and the view answers 0 for a cell it doesn't hold, so a view
	// without destruction data averages 0.
	for (s32 i = 0; i < cells; ++i)
		sum += aView.GetDestructionCell(i);
	frame.myDestruction = sum / f32(cells);
	return frame;
}

bool PLP_DominationBar::IsLocalTeamFirst(const PLP_Player& aView, const PLCO_TeamPair* aTeams)
{
	const PLCO_PlayerInfo* own = aView.GetPlayerInfo();
	// Testing against the second team makes first the fallback: a team that matches neither side
	// also counts as first.
	return !own || !aTeams || own->myTeam != aTeams->mySecondTeam;
}

PLP_DominationBar::PLP_DominationBar(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) {}

bool PLP_DominationBar::Setup(const QG_WidgetDefinition& aDefinition)
{
	if (!QG_Widget::Setup(aDefinition))
	{
		QC_ERROR("PLP_DominationBar::Init(): failed to init baseclass QG_Widget");
		return false;
	}
	PrivUpdateRect();
	return true;
}

bool PLP_DominationBar::Setup(const Ice* aBlock, const Ice* aFirstFaction, const Ice* aSecondFaction)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const Ice* factions[2] = {aFirstFaction, aSecondFaction};
	for (s32 team = 0; team < 2; ++team)
	{
		const char* file = Ice::GetMemberValue(factions[team], "myDominationBarModelFile", Ice::FAIL_SILENT);
		// A missing drawer, an absent name and an empty name all become -1, the same mark as a
		// failed load. Draw refuses to run while either index is negative, so a half-loaded pair
		// never shows.
		myModels[team] = drawer && file && *file ? drawer->AddModel(file) : -1;
		if (myModels[team] < 0)
			return false;
	}
	auto number = [aBlock](const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aBlock); };
	myModelPosition[0] = number("myDominationBar.myModelPosition.myX");
	myModelPosition[1] = number("myDominationBar.myModelPosition.myY");
	myModelPosition[2] = number("myDominationBar.myModelPosition.myZ");
	// The data holds degrees while the drawer is given radians: 90 becomes about 1.571.
	myHeading = number("myDominationBar.myModelHeading") * DEGREES_TO_RADIANS;
	myCameraPitch = number("myDominationBar.myCameraPitch") * DEGREES_TO_RADIANS;
	myCameraFieldOfView = number("myDominationBar.myCameraFOV") * DEGREES_TO_RADIANS;
	myThresholds[0] = number("myDominationBar.myDestructionLevel2");
	myThresholds[1] = number("myDominationBar.myDestructionLevel3");
	myThresholds[2] = number("myDominationBar.myDestructionLevel4");
	PrivUpdateRect();
	return true;
}

void PLP_DominationBar::SetClanEmblems(bool aLocalIsFirstTeamFlag)
{
	u32 localClan = 0;
	u32 opposingClan = 0;
	if (!ourClanMatchSource || !ourClanMatchSource->FindClanMatchClans(localClan, opposingClan))
		return;
	// The models are stored in team order, not local and opposing, so the index is picked here and
	// 1 - local gives the other side.
	const s32 local = aLocalIsFirstTeamFlag ? 0 : 1;
	PrivSetEmblem(myModels[local], localClan);
	PrivSetEmblem(myModels[1 - local], opposingClan);
}

void PLP_DominationBar::PrivSetEmblem(s32 aModel, u32 aClanId)
{
	const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	QR_MainObject* object = drawer && aModel >= 0 ? drawer->GetModelObject(aModel) : nullptr;
	// Clan id 0 means no clan and skips the cache lookup.
	const char* file = aClanId != 0 ? QVH_PCCCache::FindInEnabledCache(aClanId, QVH_PCCProtocol::TYPE_CLAN) : nullptr;
	if (!object || !object->myTemplate || !object->myBones || !file)
		return;
	QR_Texture* texture = QR_Texture::GetTexture(file, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
	if (!texture)
		return;
	// Each part's first slot takes its own reference.
	for (u32 bone = 0; bone < object->myTemplate->myBoneCount; ++bone)
		if (QR_SurfaceInstance* instance = object->myBones[bone].mySurfaceInstance)
			(void)instance->SetTexture(0, texture);
	// Gives back the reference GetTexture returned; the slots hold their own.
	texture->Release();
}

bool PLP_DominationBar::Reload(const QG_WidgetDefinition& aDefinition)
{
	const bool reloadedFlag = QG_Widget::Reload(aDefinition);
	PrivUpdateRect();
	return reloadedFlag;
}

void PLP_DominationBar::UpdateLayout()
{
	QG_Widget::UpdateLayout();
	PrivUpdateRect();
}

void PLP_DominationBar::PrivUpdateRect()
{
	myRect[0] = myX;
	myRect[1] = myY;
	myRect[2] = myX + myWidth;
	myRect[3] = myY + myHeight;
}

s32 PLP_DominationBar::DestructionLevel(f32 anAverage, const f32 (&someThresholds)[3])
{
	// The factor 4 makes an average of 0.25 already count as full destruction. With thresholds
	// 0.25, 0.5 and 0.75, an average of 0.15 becomes 0.6 and gives level 2. The tests run from the
	// highest threshold down and are strict, so a value equal to a threshold stays on the lower
	// level.
	const f32 destruction = std::min(anAverage * 4.0f, 1.0f);
	if (destruction > someThresholds[2])
		return 3;
	if (destruction > someThresholds[1])
		return 2;
	if (destruction > someThresholds[0])
		return 1;
	return 0;
}

void PLP_DominationBar::PrivDrawModel(s32 aModel, f32 aLeft, f32 aRight, u32 aColor, u32 anAmbient)
{
	// The drawer is used without a null test because Draw has already made it.
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const f32 rect[4] = {aLeft, myRect[1], aRight, myRect[3]};
	// The camera looks at the model's place raised by 2.5 and moved by 2.25.
	const f32 target[3] = {myModelPosition[0], myModelPosition[1] + 2.5f, myModelPosition[2] + 2.25f};
	drawer->DrawModel(rect, target, aModel, myHeading, myCameraPitch, myCameraFieldOfView, aColor, anAmbient, nullptr);
}

void PLP_DominationBar::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// The models need a renderer to be drawn with.
	if (!drawer || !QR_Render::ourRenderer || myModels[0] < 0 || myModels[1] < 0)
		return;
	PrivUpdateRect();
	const s32 level = DestructionLevel(myFrame.myDestruction);
	// Animations start only when the level changes; starting them every frame would hold them at
	// their beginning. The level starts at -1, so the first draw always sets one.
	if (level != myAnimationLevel)
	{
		const u32 animation = QR_MakeAnimationId(ANIMATIONS[level]);
		for (s32 model : myModels)
			if (QR_MainObject* object = drawer->GetModelObject(model))
				(void)object->PlayAnimation(animation, -1, false, false);
		myAnimationLevel = level;
	}
	u32 colors[2] = {0xFFFFFFFF, 0xFF7F7F7F};
	if (myBarState != STATE_SPLIT)
	{
		// Outside the split state the mouse wins over the highlight, and without either the model
		// is dimmed.
		if (myMouseInsideFlag)
			colors[0] = 0x7FFFFFFF, colors[1] = 0xFFFFFFFF;
		else if (myHighlightFlag)
			colors[0] = colors[1] = 0xFFFFFFFF;
		else
			colors[0] = 0xFF9F9F9F, colors[1] = 0x00000000;
	}
	// Cleared on each draw that gets this far, whether or not the colours used it, so a lasting
	// highlight must be requested again every frame.
	myHighlightFlag = false;
	if (myBarState == STATE_FIRST_TEAM || myBarState == STATE_SECOND_TEAM)
	{
		// States 1 and 2 map to model indices 0 and 1, and the single model fills the whole
		// rectangle.
		PrivDrawModel(myModels[myBarState - 1], myRect[0], myRect[2], colors[0], colors[1]);
		return;
	}
	if (myBarState != STATE_SPLIT)
		return;
	// The local team's model on the left, at its share of the bar.
	const f32 share = myFrame.myAssaultFlag ? (myFrame.myLocalAttacksFlag ? 1.0f : 0.0f) : myFrame.myBalance;
	// With edges 0.2 and 0.6 and a share of 0.75, the split lies at 0.2 + 0.4 * 0.75 = 0.5.
	const f32 split = myRect[0] + (myRect[2] - myRect[0]) * share;
	const f32 pixel = drawer->ToFractionX(1);
	const s32 left = myFrame.myLocalIsFirstTeamFlag ? myModels[0] : myModels[1];
	const s32 right = myFrame.myLocalIsFirstTeamFlag ? myModels[1] : myModels[0];
	// Each model stops one pixel short of the split, which leaves a narrow gap between them.
	PrivDrawModel(left, myRect[0], split - pixel, colors[0], colors[1]);
	PrivDrawModel(right, split + pixel, myRect[2], colors[0], colors[1]);
	mySplitPoint[0] = split;
	mySplitPoint[1] = myRect[1];
}

/*
 * Keeps a minimap fitted to its widget and draws it in two steps. Load, Reload and UpdateLayout
 * pass the widget's rectangle on to the minimap; Draw publishes the minimap through
 * PL3D_Minimap::ourCurrent and queues the widget, and DrawCustom renders the picture later.
 */
#include "PLP_MiniMap.h"

#include "PL3D_Render.h"

#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

PLP_MiniMap::PLP_MiniMap(s32 anId, QG_Gui* aGui) : QG_CustomDraw(anId, aGui) {}

PLP_MiniMap::~PLP_MiniMap()
{
	// Another widget may have made its own minimap current since; that pointer must survive this
	// destructor.
	if (PL3D_Minimap::ourCurrent == &myMinimap)
		PL3D_Minimap::ourCurrent = nullptr;
}

bool PLP_MiniMap::Setup(const QG_WidgetDefinition& aDefinition)
{
	if (!QG_Widget::Setup(aDefinition))
	{
		QC_ERROR("PLP_MiniMap::Init(): failed to init baseclass QG_Widget");
		return false;
	}
	return true;
}

bool PLP_MiniMap::Load(const Ice* aData, const char* aMapPicture, const Ice* aSettings)
{
	const bool loadedFlag = myMinimap.Load(aSettings, QG_GuiDrawer::GetInstance(), aMapPicture, aData);
	if (loadedFlag)
		PrivPlaceMinimap();
	return loadedFlag;
}

bool PLP_MiniMap::Reload(const QG_WidgetDefinition& aDefinition)
{
	// The base call comes first because it can change the rectangle that is then passed on, which
	// happens even when it reports failure.
	const bool reloadedFlag = QG_CustomDraw::Reload(aDefinition);
	PrivPlaceMinimap();
	return reloadedFlag;
}

void PLP_MiniMap::UpdateLayout()
{
	QG_CustomDraw::UpdateLayout();
	PrivPlaceMinimap();
}

void PLP_MiniMap::PrivPlaceMinimap()
{
	myMinimap.SetViewport(myX, myY, myWidth, myHeight);
}

void PLP_MiniMap::Draw()
{
	if (!PL3D_Render::GetInstance())
		return;
	const f32* viewport = myMinimap.GetViewport();
	// A widget moved without a layout pass still carries its minimap.
	if (viewport[0] != myX || viewport[1] != myY || viewport[2] != myWidth || viewport[3] != myHeight)
		PrivPlaceMinimap();
	PL3D_Minimap::ourCurrent = &myMinimap;
	QG_CustomDraw::Draw();
}

void PLP_MiniMap::DrawCustom(bool /*aCustomFlag*/)
{
	myMinimap.Render();
}

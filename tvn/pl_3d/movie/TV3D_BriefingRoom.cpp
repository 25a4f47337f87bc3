#include "TV3D_BriefingRoom.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QM_Movie.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <cstdio>
#include <cstring>
#include <memory>

TV3D_BriefingRoom::TV3D_BriefingRoom()
{
	SetSideLightParams("");
}

TV3D_BriefingRoom::~TV3D_BriefingRoom()
{
	ClearMovie();
	if (myCubeMap)
		myCubeMap->Release();
}

bool TV3D_BriefingRoom::Init(const char* anEnvMap, const char* aBloomSetup, const char* aBloomFile)
{
	if (anEnvMap && *anEnvMap)
	{
		std::string name = anEnvMap;
		if (name.size() >= 5 && QC_CompareNoCase(name.c_str() + name.size() - 5, ".cube") == 0)
			name.resize(name.size() - 5);
		QR_Texture* cube = QR_Texture::GetTexture(name.c_str(), "$MAPENVMAP", QR_ALPHA_OPAQUE, CUBE_MAP_FLAGS, nullptr, -1);
		if (!cube)
			cube = QR_Texture::GetTexture(DEFAULT_CUBE_MAP, "$MAPENVMAP", QR_ALPHA_OPAQUE, CUBE_MAP_FLAGS, nullptr, -1);
		if (!cube)
		{
			QC_ERROR("WARNING: PL3D_World::LoadMapEnvmap(): Couldn't load map cubemap (file: %s)", name.c_str());
			return false;
		}
		if (myCubeMap)
			myCubeMap->Release();
		myCubeMap = cube;
	}
	// The bloom object does not exist yet: the set-up's name is kept.
	if (aBloomSetup && *aBloomSetup && aBloomFile && *aBloomFile)
		myBloomSetup = aBloomSetup;
	return true;
}

bool TV3D_BriefingRoom::LoadRAdezi(const char* aFile)
{
	auto movie = std::make_unique<QM_Movie>();
	if (!aFile || (!movie->LoadBinary(aFile) && !movie->Load(aFile)))
		return false;
	ClearMovie();
	myMovie = movie.release();
	return true;
}

bool TV3D_BriefingRoom::SetMovie(QM_Movie* aMovie)
{
	if (aMovie != myMovie)
		ClearMovie();
	myMovie = aMovie;
	return true;
}

void TV3D_BriefingRoom::ClearMovie()
{
	if (myMovie)
	{
		myMovie->Unload();
		delete myMovie;
		myMovie = nullptr;
	}
	myBloomAppliedFlag = false;
}

void TV3D_BriefingRoom::Render()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!myMovie || !render || !myMovie->myView)
		return;
	QR_View& view = *myMovie->myView;
	// The movie places its items, drives the view's camera, adds its lights
	// and begins the view's frame (cleared to its background colour).
	myMovie->Update(&view);
	for (QM_MovieItem* item : myMovie->myItems)
	{
		QR_MainObject* object = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
		if (!object || !item->myActive)
			continue;
		object->Render(~0u);
	}
	view.RenderDepthSorted();
	view.RenderObjects();
	view.EndFrame(true);
	(void)render->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
}

void TV3D_BriefingRoom::SetSideLightParams(const char* aParameters)
{
	f32 values[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
	if (aParameters)
		(void)std::sscanf(aParameters, "%f %f %f %f %f", &values[0], &values[1], &values[2], &values[3], &values[4]);
	for (s32 i = 0; i < 3; ++i)
		if (values[i] > 1.0f)
			values[i] *= 0.003921568859f;
	std::memcpy(mySideLight, values, sizeof(values));
}

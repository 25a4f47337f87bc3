#include "TVNP_Root.h"

#include "TVNP_VisualConfig.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_DellLightFX.h"
#include "QP_Engine.h"
#include "QT_Thread.h"
#include "TVNO_FortificationTypes.h"

TVNP_Root* TVNP_Root::ourInstance = nullptr;
std::atomic<bool> TVNP_Root::ourPhysicsThreadingFlag{true};
std::unique_ptr<PLCO_TeamDefinitions> TVNP_Root::ourTeamDefinitions;
std::unique_ptr<TVNO_FortificationTypes> TVNP_Root::ourFortificationTypes;

TVNP_Root* TVNP_Root::Create()
{
	if (!ourInstance)
	{
		auto* root = new TVNP_Root();
		if (root->PrivInit())
			ourInstance = root;
		else
			delete root;
		// The player side's colours and marker sizes, read as it starts.
		if (ourInstance)
			(void)TVNP_VisualConfig::GetInstance().Reload();
	}
	PrivReloadFortificationTypes();
	return ourInstance;
}

void TVNP_Root::Destroy()
{
	if (ourInstance)
		QP_Engine::QuitMemory();
	delete ourInstance;
	ourInstance = nullptr;
	ourTeamDefinitions.reset();
	ourFortificationTypes.reset();
	ourPhysicsThreadingFlag = true;
}

bool TVNP_Root::PrivInit()
{
	// The physics kit's memory, the main thread entered with its stack area.
	QP_Engine::InitMemory();
	if (QC_CommandLine::IsPresent("nophysthreading") || QT_IsSingleCore())
		ourPhysicsThreadingFlag = false;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ourTeamDefinitions.reset(PLCO_TeamDefinitions::Create(directory ? directory->GetTeams() : nullptr));
	if (QC_CommandLine::IsPresent("nodelllightfx"))
		QC_LOG("LightFX not initialized.");
	else
		(void)QC_DellLightFX::Init();
	return true;
}

void TVNP_Root::PrivReloadFortificationTypes()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ourFortificationTypes = std::make_unique<TVNO_FortificationTypes>();
	if (directory)
		(void)ourFortificationTypes->Init(directory->GetDataRoot());
}

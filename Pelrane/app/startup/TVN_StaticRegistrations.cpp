/*
 * Does the set-up that must be in place before the program's ordinary global objects are
 * constructed. A static object with an early initialisation priority runs its constructor ahead of
 * the entry point: it registers the persistent types in table order, then the default bag
 * factories, the name hashes and the shooter kinds, and finally sets a flag. The type table is the
 * shared centre of the file: registration walks it, and the count and name queries read from it.
 * It holds just literals and function addresses, so it is usable however early the constructor
 * runs.
 */
#include "TVN_StaticRegistrations.h"

#include "PLCO_Persistent.h"
#include "QC_BagImplFactory.h"
#include "TVN_NameHashes.h"
#include "PLCO_UnitType.h"
#include "PLG_Blower.h"
#include "PLG_Cloud.h"
#include "PLG_CloudContainer.h"
#include "PLG_Container.h"
#include "PLG_CopterMover.h"
#include "PLG_FormationKeeper.h"
#include "PLG_Game.h"
#include "PLG_InfantryMover.h"
#include "PLG_KeyBuildingParasites.h"
#include "PLG_MovementHandler.h"
#include "PLG_MovementSpline.h"
#include "PLG_Mover.h"
#include "PLG_MultipleShooter.h"
#include "PLG_PathHandler.h"
#include "PLG_Player.h"
#include "PLG_PositionShooterTarget.h"
#include "PLG_Regenerator.h"
#include "PLG_Resident.h"
#include "PLG_Shooter.h"
#include "PLG_ShooterKinds.h"
#include "PLG_Spawner.h"
#include "PLG_SteeringMover.h"
#include "PLG_Support.h"
#include "PLG_SupportBarrage.h"
#include "PLG_TickBalance.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitMoverTarget.h"
#include "PLG_UnitRelations.h"
#include "PLG_VehicleMover.h"
#include "PLG_Weather.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "PL_CAI_Zone.h"
#include "TVNAI_Path.h"
#include "TVNG_AgentShooterTarget.h"
#include "TVNG_Bridge.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingResidentManager.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_Deployable.h"
#include "TVNG_FortificationPoint.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_MultiAgentShooterTarget.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_PathManager.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNG_PythonMover.h"
#include "TVNG_PythonServer.h"
#include "TVNG_Python_Autogen.h"
#include "TVNG_ResupplySquadsManager.h"
#include "TVNG_SquadContainer.h"
#include "TVNG_SquadDefinition.h"
#include "TVNG_SquadDefinitionManager.h"
#include "TVNO_BotOptions.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_StatsManager.h"
#include "TVN_SaveGameLoader.h"
#include "TV3D_SinglePlayerLoadAndSaver.h"

namespace
{
	// One registration: the database of the class, made on first use.
	struct PersistentTypeEntry
	{
		// The name reported by TVN_GetPersistentTypeName. Registration does not use it, and it
		// need not equal the C++ class name: "TVNG_Python" stands for TVNG_PythonServer and
		// "PL_AIPlayerContainer" for PL_CAI_BotContainer.
		const char* myName;
		// An instance of locRegisterType, which lets classes with no common base stand in one
		// table.
		void (*myRegister)();
	};

	// Gives each class a plain function of the same signature, whose address can be stored in the
	// table. Naming it with a class there is also what instantiates that class's instance manager
	// in this file, so the class's header must be included above.
	template <typename T>
	void locRegisterType()
	{
		PLCO_PersistentInstanceManager<T>::Register();
	}

	// The saved stream's order. The types of subsystems not built yet are
	// left out where they would stand (the single-player mode's loader, the
	// player view's objects, the game mode's four rule sets, the protector);
	// "TreeLS" and "TV3D_GroundDarkeningSave" are the world loader's dynamic
	// members, of no type of their own; the types this program has beyond the
	// list register when their first object is made.
	const PersistentTypeEntry locPersistentTypes[] = {
		{"PL_CAI_StrategicMap_Order", &locRegisterType<PL_CAI_StrategicMap_Order>},
		{"PL_CAI_MilitaryBrain_Parameters", &locRegisterType<PL_CAI_MilitaryBrain_Parameters>},
		{"TVN_SaveGameLoader", &locRegisterType<TVN_SaveGameLoader>},
		{"TV3D_SinglePlayerLoadAndSaver", &locRegisterType<TV3D_SinglePlayerLoadAndSaver>},
		{"TVNO_BotOptions", &locRegisterType<TVNO_BotOptions>},
		{"TVNO_DeploymentZoneManager", &locRegisterType<TVNO_DeploymentZoneManager>},
		{"TVNO_StatsManager", &locRegisterType<TVNO_StatsManager>},
		{"TVNO_DeploymentZone", &locRegisterType<TVNO_DeploymentZone>},
		{"PLCO_UnitType", &locRegisterType<PLCO_UnitType>},
		{"TVNAI_Path", &locRegisterType<TVNAI_Path>},
		{"PL_AIPlayerContainer", &locRegisterType<PL_CAI_BotContainer>},
		{"PL_AIPlayer", &locRegisterType<PL_AIPlayer>},
		{"PL_CAI_AI", &locRegisterType<PL_CAI_AI>},
		{"PL_CAI_GameUnit", &locRegisterType<PL_CAI_GameUnit>},
		{"PL_CAI_CommanderAI", &locRegisterType<PL_CAI_CommanderAI>},
		{"PL_CAI_Objective", &locRegisterType<PL_CAI_Objective>},
		{"PL_CAI_Zone", &locRegisterType<PL_CAI_Zone>},
		{"PL_CAI_CommanderAI_Data", &locRegisterType<PL_CAI_CommanderAI_Data>},
		{"TVNG_Python", &locRegisterType<TVNG_PythonServer>},
		{"TVNG_Python_Autogen", &locRegisterType<TVNG_Python_Autogen>},
		{"PLG_Game", &locRegisterType<PLG_Game>},
		{"TVNG_PathManager", &locRegisterType<TVNG_PathManager>},
		{"PLG_Player", &locRegisterType<PLG_Player>},
		{"PLG_UnitRelation::Relation", &locRegisterType<PLG_UnitRelation::Relation>},
		{"PLG_UnitRelation", &locRegisterType<PLG_UnitRelation>},
		{"PLG_BuildingRelation::Relation", &locRegisterType<PLG_BuildingRelation::Relation>},
		{"PLG_BuildingRelation", &locRegisterType<PLG_BuildingRelation>},
		{"PLG_UnitContainer", &locRegisterType<PLG_UnitContainer>},
		{"TVNG_CommandPoint", &locRegisterType<TVNG_CommandPoint>},
		{"PLG_Container", &locRegisterType<PLG_Container>},
		{"PLG_Support", &locRegisterType<PLG_Support>},
		{"PLG_Spawner", &locRegisterType<PLG_Spawner>},
		{"TVNG_CommandPointContainer", &locRegisterType<TVNG_CommandPointContainer>},
		{"PLG_Unit", &locRegisterType<PLG_Unit>},
		{"PLG_Unit::QueuedOrder", &locRegisterType<PLG_Unit::QueuedOrder>},
		{"PLG_FormationKeeperContainer", &locRegisterType<PLG_FormationKeeperContainer>},
		{"TVNG_SquadDefinition", &locRegisterType<TVNG_SquadDefinition>},
		{"TVNG_SquadDefinitionManager", &locRegisterType<TVNG_SquadDefinitionManager>},
		{"PLG_Weather", &locRegisterType<PLG_Weather>},
		{"PLG_Mover", &locRegisterType<PLG_Mover>},
		{"PLG_CloudContainer", &locRegisterType<PLG_CloudContainer>},
		{"TVNG_NavMeshManager", &locRegisterType<TVNG_NavMeshManager>},
		{"TVNG_NavMeshManager::PathHull", &locRegisterType<TVNG_NavMeshManager::PathHull>},
		{"TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask", &locRegisterType<TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask>},
		{"TVNG_ResupplySquadsManager", &locRegisterType<TVNG_ResupplySquadsManager>},
		{"TVNG_Building", &locRegisterType<TVNG_Building>},
		{"PLG_PathHandler", &locRegisterType<PLG_PathHandler>},
		{"TVNG_SquadContainer", &locRegisterType<TVNG_SquadContainer>},
		{"PLG_Resident", &locRegisterType<PLG_Resident>},
		{"PLG_Blower", &locRegisterType<PLG_Blower>},
		{"TVNG_PerimeterPoint", &locRegisterType<TVNG_PerimeterPoint>},
		{"PLG_Cloud", &locRegisterType<PLG_Cloud>},
		{"PLG_TickBalance", &locRegisterType<PLG_TickBalance>},
		{"TVNG_FortificationPoint", &locRegisterType<TVNG_FortificationPoint>},
		{"PLG_MultipleShooter", &locRegisterType<PLG_MultipleShooter>},
		{"PLG_MovementHandler", &locRegisterType<PLG_MovementHandler>},
		{"PLG_Shooter", &locRegisterType<PLG_Shooter>},
		{"PLG_SupportBarrage", &locRegisterType<PLG_SupportBarrage>},
		{"PLG_Regenerator", &locRegisterType<PLG_Regenerator>},
		{"PLG_FormationKeeper", &locRegisterType<PLG_FormationKeeper>},
		{"PLG_PositionUnitMoverTarget", &locRegisterType<PLG_PositionUnitMoverTarget>},
		{"PLG_UnitUnitMoverTarget", &locRegisterType<PLG_UnitUnitMoverTarget>},
		{"TVNG_Deployable", &locRegisterType<TVNG_Deployable>},
		{"TVNG_Bridge", &locRegisterType<TVNG_Bridge>},
		{"TVNG_GameObject_Destroyable", &locRegisterType<TVNG_GameObject_Destroyable>},
		{"TVNG_BuildingResidentManager", &locRegisterType<TVNG_BuildingResidentManager>},
		{"PLG_Healer", &locRegisterType<PLG_Healer>},
		{"PLG_CarMover", &locRegisterType<PLG_CarMover>},
		{"PLG_VehicleMover", &locRegisterType<PLG_VehicleMover>},
		{"PLG_InfantryMover", &locRegisterType<PLG_InfantryMover>},
		{"PLG_CopterMover", &locRegisterType<PLG_CopterMover>},
		{"PLG_SteeringMover", &locRegisterType<PLG_SteeringMover>},
		{"TVNG_PythonMover", &locRegisterType<TVNG_PythonMover>},
		{"PLG_PositionShooterTarget", &locRegisterType<PLG_PositionShooterTarget>},
		{"TVNG_MultiAgentShooterTarget", &locRegisterType<TVNG_MultiAgentShooterTarget>},
		{"PLG_MovementSpline", &locRegisterType<PLG_MovementSpline>},
		{"TVNG_AgentShooterTarget", &locRegisterType<TVNG_AgentShooterTarget>},
	};

	// Initialised with a constant, so it is already false before any constructor runs and is not
	// reset after the constructor below has set it.
	bool locStaticRegistrationsDoneFlag = false;

	// The program's first initialiser.
	struct StaticRegistrations
	{
		// Runs before main and before global objects of default priority are constructed. Nothing
		// called from here may therefore rely on such an object, in this file or elsewhere, unless
		// it is constant-initialised or made on first use. A step added here is bound by the same
		// rule.
		StaticRegistrations()
		{
			// Goes through the table rather than leaving each class to register at its first
			// object, so the order is fixed by the table and not by which object a match happens
			// to create first.
			TVN_RegisterPersistentTypes();
			QC_BagImplFactory::RegisterDefaultFactories();
			// Fills the hash globals here so that initialisers of later priority can already
			// compare with them; before this call they read 0.
			TVN_NameHashes::Compute();
			PLG_RegisterShooterKinds();
			// Set last, so a true flag means that all four steps above have returned.
			locStaticRegistrationsDoneFlag = true;
		}
	};
	// Right after the crash handler (priority 101, QC_Crash.cpp), before every
	// other initialiser of the program.
	__attribute__((init_priority(102))) StaticRegistrations locStaticRegistrations;
}

// Calls each entry's function from first to last, so a row's place in the table decides when its
// class is registered. It keeps no record of having run: a second call would go through every
// Register again. It also leaves the done flag alone, which belongs to the constructor above.
void TVN_RegisterPersistentTypes()
{
	// The entries are taken by reference and are constant, so the walk needs no allocation and no
	// object built at run time.
	for (const PersistentTypeEntry& entry : locPersistentTypes)
		entry.myRegister();
}

// Counts the rows of the table, not the classes registered so far: the answer is the same before
// and after registration, and a class that registers with its first object is not included.
u32 TVN_GetPersistentTypeCount()
{
	// Divides the array's size by one row's size, so adding or removing a row needs no separate
	// count to be kept. With the present 77 rows the valid indexes are 0 to 76.
	return u32(sizeof(locPersistentTypes) / sizeof(locPersistentTypes[0]));
}

// Lets a caller walk the names in registration order, from 0 up to the count. The result points to
// a string literal: it stays valid for the whole run and is not the caller's to free.
const char* TVN_GetPersistentTypeName(u32 anIndex)
{
	// The index is unsigned, so one comparison covers both ends: 76 gives
	// "TVNG_AgentShooterTarget", 77 gives null, and a -1 converted to u32 becomes a huge value and
	// gives null too.
	return anIndex < TVN_GetPersistentTypeCount() ? locPersistentTypes[anIndex].myName : nullptr;
}

// Answers false to code that runs before the constructor above has finished, such as an
// initialiser of an earlier priority, and true from then on, as nothing here clears the flag.
bool TVN_AreStaticRegistrationsDone()
{
	return locStaticRegistrationsDoneFlag;
}

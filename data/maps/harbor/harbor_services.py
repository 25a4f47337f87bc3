# A server script for the harbor that calls the game's script services when
# the player of slot 0 asks for them by player events:
# - "services": the weather, the role costs and limited purchases (refused
#   in a hosted game), a minimap icon and a model state for every player,
#   the all-units switch
#   (a single-player one), an objective renamed, the direction the drops of
#   the player of slot 0 come from, two tactical aids given to that player
#   (one ready at once, one whose cooldown is told again), the domination
#   factor, the mode's clock held and let go, a barrage of the script player
#   fired and called off again and one fired at the bollard;
# - "points" makes the warehouse's command point team 1's with two
#   fortification points, "shellnest" fires a barrage at the first
#   fortification and "unfortify" removes the second (the level-2 pit);
# - "clone" copies the pier riflemen's type and gives the copy more health,
#   "factor" sets the domination factor alone, "thaw" lets the units go
#   again, "failed" fails the mission (no team wins) and "end" ends the
#   match with the mode's current winner.
# Every answer goes by chat to every player, as does the news that a player
# closed a message box or finished an event string; the script keeps no
# state of its own.
import tvn.common.math
import tvn.game
from tvn.common.math import Vector3
from tvn.game import Players


def Tell(aText):
    for slot in range(1, 17):
        try:
            Players[slot].ChatMessage(aText)
        except Exception:
            pass


def Try(aText, aCall):
    try:
        Tell("%s = %r" % (aText, aCall()))
    except Exception as error:
        Tell("%s raised %s: %s" % (aText, type(error).__name__, error))


def Services():
    Try("SetWeather", lambda: tvn.game.SetWeather("seaFog"))
    Try("SetWeather monsoon", lambda: tvn.game.SetWeather("monsoon"))
    Try("SetUnitCostForFPMRole", lambda: tvn.game.SetUnitCostForFPMRole("pierRifles", 90))
    Try("SetUnitCostForSPRole", lambda: tvn.game.SetUnitCostForSPRole("pierRifles", 90))
    Try("SetUnitNumLimitedPurchasable", lambda: tvn.game.SetUnitNumLimitedPurchasable("pierRifles", 3))
    Try("AddUnitNumLimitedPurchasable", lambda: tvn.game.AddUnitNumLimitedPurchasable("pierRifles", 1))
    Try("ShowMinimapIcon", lambda: tvn.game.ShowMinimapIcon("flare", Vector3(300.0, 0.0, 300.0), 1.0, 2.0, 3.0, 4.0, 5.0))
    Try("SetQRBState", lambda: tvn.game.SetQRBState("harborWarehouse", "burning"))
    Try("DisableAllUnits", lambda: tvn.game.DisableAllUnits(1))
    Try("SetObjective", lambda: tvn.game.SetObjective(1, "holdThePier", 2, 0, -1, Vector3(415.0, 6.0, 1201.0), "primary", "new"))
    Try("UpdateObjective", lambda: tvn.game.UpdateObjective(1, "holdThePier", "holdTheQuay", 1, 0, -1, Vector3(420.0, 6.0, 1190.0), "primary"))
    Try("SetSpawnerDirection", lambda: tvn.game.SetSpawnerDirection(1, Vector3(1.0, 0.0, 0.0)))
    Try("DeploySupportWeapon", lambda: tvn.game.DeploySupportWeapon("harborBarrage", Vector3(500.0, 0.0, 300.0), Vector3(1.0, 0.0, 0.0), 0, "pierShelling"))
    Try("CancelSupportWeapon", lambda: tvn.game.CancelSupportWeapon("pierShelling"))
    Try("AddSupportWeapon ready", lambda: tvn.game.AddSupportWeapon(1, "harborSmoke", 1))
    Try("AddSupportWeapon resent", lambda: tvn.game.AddSupportWeapon(1, "harborBarrage", 2))
    Try("SetDomTotalDominationFactor", lambda: tvn.game.SetDomTotalDominationFactor(2))
    Try("SetGameModePauseState", lambda: tvn.game.SetGameModePauseState(1))
    Try("SetGameModePauseState off", lambda: tvn.game.SetGameModePauseState(0))
    Try("DeploySupportWeapon bollard", lambda: tvn.game.DeploySupportWeapon("harborBarrage", Vector3(110.0, 0.0, -30.0), Vector3(1.0, 0.0, 0.0), 0, "bollardShelling"))


def Points():
    Try("CreateCommandPointEx", lambda: tvn.game.CreateCommandPointEx("cpWarehouse", 0, 0))
    Try("CreatePerimeterPointEx", lambda: tvn.game.CreatePerimeterPointEx("cpWarehouse", "cpWarehouse"))
    Try("CreateFortificationPointEx nest", lambda: tvn.game.CreateFortificationPointEx("fortWarehouseNest", "cpWarehouse", "cpWarehouse"))
    Try("CreateFortificationPointEx pit", lambda: tvn.game.CreateFortificationPointEx("fortWarehousePit", "cpWarehouse", "cpWarehouse"))
    Try("SetCommandPointOwner", lambda: tvn.game.SetCommandPointOwner("cpWarehouse", 1))


def ShellNest():
    Try("DeploySupportWeapon nest", lambda: tvn.game.DeploySupportWeapon("harborBarrage", Vector3(306.0, 0.0, 286.0), Vector3(1.0, 0.0, 0.0), 0, "nestShelling"))


def Unfortify():
    Try("RemoveFortification", lambda: tvn.game.RemoveFortification("cpWarehouse", 2, 1))
    Try("RemoveFortification again", lambda: tvn.game.RemoveFortification("cpWarehouse", 2, 1))


def Factor():
    Try("SetDomTotalDominationFactor", lambda: tvn.game.SetDomTotalDominationFactor(3))


def Clone():
    Try("CloneUnitType", lambda: tvn.game.CloneUnitType("pierRifles", "pierRiflesDrill"))
    Try("CloneUnitType again", lambda: tvn.game.CloneUnitType("pierRifles", "pierRiflesDrill"))
    Try("OverrideHealthForUnitType", lambda: tvn.game.OverrideHealthForUnitType("pierRiflesDrill", 140))


def Thaw():
    Try("DisableAllUnits off", lambda: tvn.game.DisableAllUnits(0))


def Failed():
    Try("MissionFailed", lambda: tvn.game.MissionFailed())


def End():
    Try("EndGame", lambda: tvn.game.EndGame())


ACTIONS = {"services": Services, "points": Points, "shellnest": ShellNest, "unfortify": Unfortify, "factor": Factor,
           "clone": Clone, "thaw": Thaw, "failed": Failed, "end": End}


def OnInit():
    pass


def OnLoad():
    pass


def OnMessageBoxClosed(aBoxId):
    Tell("message box %d closed" % aBoxId)


def OnEventStringDone(anId):
    Tell("event string %d done" % anId)


def OnPlayerEvent(anEvent, aSlot, *someArguments):
    if aSlot == 0 and anEvent in ACTIONS:
        ACTIONS[anEvent]()

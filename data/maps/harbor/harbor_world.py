# A server script for the harbor that shapes the world when the player of
# slot 0 asks for it by a player event: "points" sets up the two command
# points, gives the warehouse's its fortification points and fortifies its
# first level, "buildings" damages the harbor's warehouse, "props" the eastern
# fence, "sight" opens sight areas, "paths" blocks the quay road and "drop"
# brings free riflemen in by air. Every answer goes by chat to every player;
# the script keeps no state of its own, so a saved match goes on unchanged.
import tvn.common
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


class Holder(object):
    pass


def Points():
    Try("CreateCommandPointEx", lambda: tvn.game.CreateCommandPointEx("cpWarehouse", 0, 0))
    Try("CreateCommandPointEx breakwater", lambda: tvn.game.CreateCommandPointEx("cpBreakwater", 0, 0))
    Try("CreatePerimeterPointEx breakwater", lambda: tvn.game.CreatePerimeterPointEx("cpBreakwater", "cpBreakwater"))
    Try("CreatePerimeterPointEx", lambda: tvn.game.CreatePerimeterPointEx("cpWarehouse", "cpWarehouse"))
    Try("CreatePerimeterPointEx again", lambda: tvn.game.CreatePerimeterPointEx("cpWarehouse", "cpWarehouse"))
    Try("CreateFortificationPointEx nest", lambda: tvn.game.CreateFortificationPointEx("fortWarehouseNest", "cpWarehouse", "cpWarehouse"))
    Try("CreateFortificationPointEx pit", lambda: tvn.game.CreateFortificationPointEx("fortWarehousePit", "cpWarehouse", "cpWarehouse"))
    Try("SetCommandPointOwner", lambda: tvn.game.SetCommandPointOwner("cpWarehouse", 1))
    Try("SetFortificationLevel", lambda: tvn.game.SetFortificationLevel("cpWarehouse", 1, 1))
    Try("SetFortificationLevel again", lambda: tvn.game.SetFortificationLevel("cpWarehouse", 1, 1))
    Try("CheckFortificationLevel", lambda: tvn.game.CheckFortificationLevel("cpWarehouse", 1, 1))
    Try("GetCommandPointOwner", lambda: tvn.game.GetCommandPointOwner("cpWarehouse"))
    Try("GetCommandPointOwner nowhere", lambda: tvn.game.GetCommandPointOwner("nowhere"))


def Buildings():
    warehouse = Holder()
    warehouse.myName = "harborWarehouse"
    Try("DamageBuilding", lambda: tvn.game.DamageBuilding("harborWarehouse", 1500))
    Try("GetBuildingData", lambda: tvn.game.GetBuildingData(warehouse, 1))
    Try("health", lambda: (warehouse._Building__health, warehouse._Building__maxHealth, warehouse._Building__isVulnerable))
    Try("SetBuildingData", lambda: tvn.game.SetBuildingData("harborWarehouse", "isVulnerable", 0))
    Try("DamageBuilding invulnerable", lambda: tvn.game.DamageBuilding("harborWarehouse", 1500))
    Try("SetBuildingData Health", lambda: tvn.game.SetBuildingData("harborWarehouse", "Health", 1))
    Try("GetBuildingData nowhere", lambda: tvn.game.GetBuildingData(Holder()))


def Props():
    fence = Holder()
    fence._GameObject__name = "eastFence"
    Try("DamageGameObject", lambda: tvn.game.DamageGameObject("eastFence", 40))
    Try("GetGameObjectData", lambda: tvn.game.GetGameObjectData(fence, 1))
    Try("health", lambda: (fence._GameObject__health, fence._GameObject__maxHealth))
    Try("DamageGameObject nowhere", lambda: tvn.game.DamageGameObject("noFence", 40))


def Sight():
    Try("AddLOSCircle", lambda: tvn.game.AddLOSCircle(Vector3(300.0, 0.0, 300.0), 40.0))
    Try("AddLOSCircle second", lambda: tvn.game.AddLOSCircle(Vector3(500.0, 0.0, 300.0), 25.0))
    Try("AddLOSRectangle", lambda: tvn.game.AddLOSRectangle(Vector3(380.0, 0.0, 280.0), Vector3(420.0, 0.0, 340.0), 0.0))
    Try("RemoveLOSArea", lambda: tvn.game.RemoveLOSArea(1))
    Try("AddLOSCircle zero", lambda: tvn.game.AddLOSCircle(Vector3(300.0, 0.0, 300.0), 0.0))


def Paths():
    Try("AddRectToPathMap", lambda: tvn.game.AddRectToPathMap(Vector3(240.0, 0.0, 240.0), Vector3(260.0, 0.0, 240.0),
                                                                Vector3(260.0, 0.0, 260.0), Vector3(240.0, 0.0, 260.0)))


def Drop():
    rifles = tvn.common.StringToInt("pierRifles")
    Try("CreateUnitsWithSpawner", lambda: tvn.game.CreateUnitsWithSpawner([rifles, rifles], Vector3(260.0, 0.0, 300.0), 1, 1, 7))
    Try("CreateUnitsWithSpawner empty", lambda: tvn.game.CreateUnitsWithSpawner([], Vector3(260.0, 0.0, 300.0), 0, 1, 7))
    Try("CreateUnitsWithSpawner owner", lambda: tvn.game.CreateUnitsWithSpawner([rifles], Vector3(260.0, 0.0, 300.0), 17, 1, 7))


ACTIONS = {"points": Points, "buildings": Buildings, "props": Props, "sight": Sight, "paths": Paths, "drop": Drop}


def OnInit():
    pass


def OnLoad():
    pass


def OnPlayerEvent(anEvent, aSlot, *someArguments):
    if aSlot == 0 and anEvent in ACTIONS:
        ACTIONS[anEvent]()

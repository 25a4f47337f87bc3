# A server script of the harbor mission that makes units of its own and
# orders them about: a transport, a squad of riflemen and a tank of the
# script's side, and a tank for the player of slot 1 that holds its fire, as
# the target. The riflemen walk to the transport and board it, the
# transport drives off and drops them again; the script's tank attacks the
# player's tank. The script tells the player of slot 0 what it sees of the
# units, by chat.
#
# The script keeps no state of its own, so that a saved and loaded match
# goes on as the one that never stopped: each step runs in the update whose
# frame holds its time, and the units are found again by their type.
import sys
import types

import tvn.common
import tvn.game
from tvn.common.math import Vector3
from tvn.game import Players


# The game scripts' classes of units and positions that the module's
# functions take; made here when the content has none.
def _MakeModule(aName, aSource):
    try:
        return __import__(aName)
    except ImportError:
        module = types.ModuleType(aName)
        exec(aSource, module.__dict__)
        sys.modules[aName] = module
        return module


unit = _MakeModule("unit", """
class UnknownUnitException(Exception):
    pass

class UnknownUnitTypeException(Exception):
    pass

class IllegalUnitException(Exception):
    pass

class Unit:
    def __init__(self, anId):
        self.__id = anId
""")

position = _MakeModule("position", """
class Position:
    def __init__(self, x=0.0, y=0.0, z=0.0):
        self.__x, self.__y, self.__z = x, y, z
""")

SCRIPT_OWNER = 0
TEAM = 2
# The player of slot 1.
TARGET_OWNER = 2


def Tell(aText):
    try:
        Players[1].ChatMessage(aText)
    except Exception:
        pass


def Try(aLabel, aCall):
    try:
        Tell("%s = %s" % (aLabel, aCall()))
    except Exception as error:
        Tell("%s raised %s: %s" % (aLabel, type(error).__name__, error))


# The id of the first unit of the type and owner (a script player id) in
# the unit table's order; -1 when there is none.
def Find(aTypeName, anOwner=SCRIPT_OWNER):
    typeId = tvn.common.StringToInt(aTypeName)
    for unitId in range(512):
        try:
            if tvn.game.GetUnitMember(unitId, "type") == typeId and tvn.game.GetUnitMember(unitId, "owner") == anOwner:
                return unitId
        except unit.UnknownUnitException:
            pass
    return -1


def Where(anId):
    spot = tvn.game.GetUnitMember(anId, "position")
    return "(%d, %d)" % (round(spot._Position__x), round(spot._Position__z))


def Create():
    for typeName, owner, x, z in (("tideRunner", SCRIPT_OWNER, 330.0, 300.0), ("pierRifles", SCRIPT_OWNER, 300.0, 300.0),
                                  ("quayTank", SCRIPT_OWNER, 300.0, 360.0), ("duneTank", TARGET_OWNER, 300.0, 420.0)):
        team = 1 if owner else TEAM
        unitId = tvn.game.CreateUnit(tvn.common.StringToInt(typeName), Vector3(x, 40.0, z), 0.0, owner, team)
        Tell("created %s %d for %d, team %d, at %s" % (typeName, unitId, tvn.game.GetUnitMember(unitId, "owner"),
                                                     tvn.game.GetUnitMember(unitId, "team"), Where(unitId)))
    Try("hold fire", lambda: tvn.game.SetUnitData(Find("duneTank", TARGET_OWNER), "isHoldingFire", 1))
    Try("CreateUnit of owner 17", lambda: tvn.game.CreateUnit(tvn.common.StringToInt("pierRifles"), Vector3(), 0.0, 17, 1))
    Try("CreateUnit of no type", lambda: tvn.game.CreateUnit(7, Vector3(), 0.0, 0, 1))


def Order():
    rifles = Find("pierRifles")
    Try("MoveUnit rifles", lambda: tvn.game.MoveUnit(rifles, Vector3(320.0, 0.0, 310.0), 0.0, 0.0))
    Try("UnitAttackUnit", lambda: tvn.game.UnitAttackUnit(Find("quayTank"), Find("duneTank", TARGET_OWNER)))
    Try("UnitAttackUnit by the player's tank", lambda: tvn.game.UnitAttackUnit(Find("duneTank", TARGET_OWNER), Find("quayTank")))


def Board():
    Try("UnitEnterContainer", lambda: tvn.game.UnitEnterContainer(Find("pierRifles"), Find("tideRunner")))


def Drive():
    rifles = Find("pierRifles")
    Tell("rifles %d ride in %d" % (rifles, tvn.game.GetContainerId(rifles)))
    Try("MoveUnit transport", lambda: tvn.game.MoveUnit(Find("tideRunner"), Vector3(360.0, 0.0, 380.0), 0.0, 0.0))


def Drop():
    transport = Find("tideRunner")
    Tell("transport at %s" % Where(transport))
    Try("UnitUnloadContainer", lambda: tvn.game.UnitUnloadContainer(transport))


def Report():
    rifles = Find("pierRifles")
    Tell("rifles %d ride in %d, at %s" % (rifles, tvn.game.GetContainerId(rifles), Where(rifles)))
    target = Find("duneTank", TARGET_OWNER)
    if target < 0:
        Tell("the player's tank is gone")
    else:
        Tell("the player's tank has %d of %d" % (tvn.game.GetUnitMember(target, "health"), tvn.game.GetUnitMember(target, "maxhealth")))


# The steps by game time (seconds).
STEPS = ((2.0, Create), (3.0, Order), (6.0, Board), (20.0, Drive), (45.0, Drop), (60.0, Report))


def OnInit():
    pass


def OnLoad():
    pass


def OnUpdate():
    now = tvn.common.GetCurrentTime()
    start = now - tvn.common.GetElapsedTime()
    for time, step in STEPS:
        if start < time <= now:
            step()

# A server script of the harbor that mans an emplacement: the pier gun and
# a pier squad of the script's side, and a tank of the player of slot 1
# that hold their fire, as the target. The squad mans the gun at once (its
# sergeant takes the gunner's seat, the others the last empty ones); the
# script orders the gun and a gunner to attack the tank and the gun to
# fire at the ground, holds its fire, loses a gunner and lets the squad off
# again. A half-track of the script's, far from them, is there for the
# player of slot 0 to take under direct fire control. The script tells the
# player of slot 1 what it sees by chat.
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
# The player of slot 1 (of the other team).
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


# The ids of the units of the type and owner in the unit table's order.
def FindAll(aTypeName, anOwner=SCRIPT_OWNER):
    typeId = tvn.common.StringToInt(aTypeName)
    found = []
    for unitId in range(512):
        try:
            if tvn.game.GetUnitMember(unitId, "type") == typeId and tvn.game.GetUnitMember(unitId, "owner") == anOwner:
                found.append(unitId)
        except unit.UnknownUnitException:
            pass
    return found


def Find(aTypeName, anOwner=SCRIPT_OWNER):
    found = FindAll(aTypeName, anOwner)
    return found[0] if found else -1


def Where(anId):
    spot = tvn.game.GetUnitMember(anId, "position")
    return "(%.1f, %.1f)" % (spot._Position__x, spot._Position__z)


def Crew():
    return [Find("pierSquad")] + FindAll("pierRifles") + FindAll("dockEngineers")


def Seats():
    gun = Find("pierGun")
    Tell("gun %d at %s" % (gun, Where(gun)))
    for member in Crew():
        Tell("crew %d in %d at %s" % (member, tvn.game.GetContainerId(member), Where(member)))


def Create():
    for typeName, owner, x, z in (("pierGun", SCRIPT_OWNER, 330.0, 300.0), ("pierSquad", SCRIPT_OWNER, 300.0, 300.0),
                                  ("duneTank", TARGET_OWNER, 360.0, 300.0)):
        team = 1 if owner else TEAM
        unitId = tvn.game.CreateUnit(tvn.common.StringToInt(typeName), Vector3(x, 40.0, z), 0.0, owner, team)
        Tell("created %s %d" % (typeName, unitId))
    Try("hold fire", lambda: tvn.game.SetUnitData(Find("duneTank", TARGET_OWNER), "isHoldingFire", 1))


def CreateHalftrack():
    unitId = tvn.game.CreateUnit(tvn.common.StringToInt("duneHalftrack"), Vector3(600.0, 40.0, 800.0), 0.0, SCRIPT_OWNER, TEAM)
    Tell("created duneHalftrack %d" % unitId)


def Man():
    Try("UnitEnterContainer", lambda: tvn.game.UnitEnterContainer(Find("pierSquad"), Find("pierGun"), 1))


def Attack():
    Try("UnitAttackUnit gun", lambda: tvn.game.UnitAttackUnit(Find("pierGun"), Find("duneTank", TARGET_OWNER)))


def GunnerAttack():
    Try("UnitAttackUnit gunner", lambda: tvn.game.UnitAttackUnit(FindAll("pierRifles")[0], Find("duneTank", TARGET_OWNER)))


def Ground():
    Try("UnitAttackPosition gun", lambda: tvn.game.UnitAttackPosition(Find("pierGun"), Vector3(345.0, 0.0, 310.0)))


def HoldFire():
    Try("hold fire gun", lambda: tvn.game.SetUnitData(Find("pierGun"), "isHoldingFire", 1))
    Tell("gunner fire behaviour %d" % tvn.game.GetUnitMember(Find("pierSquad"), "isholdingfire"))


def LoseGunner():
    Try("RemoveUnit gunner", lambda: tvn.game.RemoveUnit(FindAll("pierRifles")[0], 0))


def Leave():
    Try("UnitUnloadContainer", lambda: tvn.game.UnitUnloadContainer(Find("pierGun")))


# The steps by game time (seconds).
# The match runs from 12 s on.
STEPS = ((13.0, Create), (14.0, Man), (14.5, CreateHalftrack), (15.0, Seats), (16.0, Attack), (19.0, GunnerAttack), (22.0, Ground), (25.0, HoldFire),
         (27.0, LoseGunner), (28.0, Seats), (30.0, Leave), (31.0, Seats))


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

# A server script of the harbor that looks after its own vehicles: two dune
# halftracks of the script's side, one of them hit. The script orders the
# sound one to repair the hit one (its crew follows it and repairs it, and
# the script mends the rest, which ends the repair),
# raises the repairer's experience level, halves its top speed, makes the
# hit one a prisoner and back, has the repairer's guns ignore it and back,
# and changes the repairer's ammunition by name. The script tells the player
# of slot 0 what it sees by chat.
#
# The script keeps no state of its own, so that a saved and loaded match
# goes on as the one that never stopped: each step runs in the update whose
# frame holds its time, and the units are found again by their type.
import sys
import types

import tvn.common
import tvn.game
from tvn.common.math import Vector3
from tvn.game import Players, Units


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

SCRIPT_OWNER = 0
TEAM = 2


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


# The ids of the script's units of the type in the unit table's order.
def FindAll(aTypeName):
    typeId = tvn.common.StringToInt(aTypeName)
    found = []
    for unitId in range(512):
        try:
            if tvn.game.GetUnitMember(unitId, "type") == typeId and tvn.game.GetUnitMember(unitId, "owner") == SCRIPT_OWNER:
                found.append(unitId)
        except unit.UnknownUnitException:
            pass
    return found


# The repairer is the first halftrack, the hit one the second.
def Repairer():
    return FindAll("duneHalftrack")[0]


def Hit():
    return FindAll("duneHalftrack")[1]


def Create():
    for x in (330.0, 350.0):
        unitId = tvn.game.CreateUnit(tvn.common.StringToInt("duneHalftrack"), Vector3(x, 40.0, 300.0), 0.0, SCRIPT_OWNER, TEAM)
        Tell("created duneHalftrack %d" % unitId)


def Damage():
    Try("ChangeHealth", lambda: Units[Hit()].ChangeHealth(-30))
    Tell("hit health %d" % Units[Hit()].Health)


def Repair():
    Try("UnitRepair", lambda: tvn.game.UnitRepair(Repairer(), Hit()))


def Experience():
    Try("SetExperienceLevel", lambda: Units[Repairer()].SetExperienceLevel(2))
    Tell("repairer experience level %d" % Units[Repairer()].ExperienceLevel)


def Speed():
    Tell("repairer base speed %.1f" % Units[Repairer()].GetCurrentSpeed())
    Try("AddMaxSpeedModification", lambda: Units[Repairer()].AddMaxSpeedModification(0.5))
    Tell("repairer top speed %.1f" % Units[Repairer()].MaxSpeed)


def Prisoner():
    Try("SetUnitPrisonerFlag on", lambda: tvn.game.SetUnitPrisonerFlag(Hit(), 1))
    Try("SetUnitPrisonerFlag off", lambda: tvn.game.SetUnitPrisonerFlag(Hit(), 0))


def Ignore():
    Try("IgnoreUnit on", lambda: tvn.game.IgnoreUnit(Repairer(), Hit(), 1))
    Try("IgnoreUnit off", lambda: tvn.game.IgnoreUnit(Repairer(), Hit(), 0))


def Ammo():
    shooter = Units[Repairer()].GetPrimaryShooter()
    Try("ChangeAmmoType pintleRound", lambda: shooter.ChangeAmmoType("pintleRound"))
    Try("ChangeAmmoType noSuchRound", lambda: shooter.ChangeAmmoType("noSuchRound"))


# The crew's repair goes on while the repairer stands; the script mends
# the rest at once, which ends the repair.
def Mend():
    Try("ChangeHealth mend", lambda: Units[Hit()].ChangeHealth(100))
    Tell("hit health %d" % Units[Hit()].Health)


# The steps by game time (seconds).
# The match runs from 12 s on.
STEPS = ((13.0, Create), (14.0, Damage), (15.0, Repair), (16.0, Experience), (17.0, Speed), (18.0, Prisoner), (19.0, Ignore),
         (20.0, Ammo), (24.0, Mend))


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

# A game mode for matchsim's scripted harbor match that tells the players
# what the rules decide: each team's tick and domination balance, a scripted
# event for everyone, a hidden minimap; it cancels every spawner, asks for
# grid and line formation positions of the riflemen, and reports them to
# the player of slot 0 (tvn.game.Players[1]) as chat lines.
import sys
import types

import tvn.common.math
import tvn.game
from tvn.game import Players

# The game scripts' position module, in which the game hands positions back
# to a script; the demo content has none of its own.
if "position" not in sys.modules:
    position = types.ModuleType("position")
    exec("""
class Position:
    def __init__(self, x=0.0, y=0.0, z=0.0):
        self.x, self.y, self.z = x, y, z
""", position.__dict__)
    sys.modules["position"] = position


class GameMode(tvn.game.GameModeBase):
    def Init(self):
        self.myUpdates = 0
        return True

    def Say(self, aText):
        Players[1].ChatMessage(aText)

    def StartGameTime(self):
        return True

    def GetCurrentWinner(self):
        return 0

    def WasFlawlessVictory(self):
        return False

    def InitDeploymentZones(self):
        return True

    def OnPlayerJoinsTeam(self, aSlot, aTeam):
        return True

    def OnPlayerChangedTeam(self, aSlot, aTeam):
        return True

    def OnSetCommandPointOwner(self, aPoint, aTeam):
        return True

    def Formation(self, aName, aMode):
        centre = tvn.common.math.Vector3(400.0, 0.0, 400.0)
        facing = tvn.common.math.Vector3(1.0, 0.0, 0.0)
        positions = tvn.game.MoveUnits([0, 1, 2], centre, facing, aMode, 10.0)
        self.Say("%s: %s" % (aName, " ".join("(%.0f, %.0f)" % (p.x, p.z) for p in positions)))

    def Update(self):
        self.myUpdates += 1
        if self.myUpdates == 2:
            self.UpdateTick(2, -2)
            self.UpdateDominationBalance(0.75, 0.25)
            tvn.game.AddScriptEventAll("harborAlarm")
            tvn.game.SetCoreSystemState("minimap", "hidden")
            tvn.game.CancelAllSpawners()
        elif self.myUpdates == 3:
            self.Formation("grid", 1)
            self.Formation("line", 2)
        elif self.myUpdates == 4:
            self.GameOver(0)
        return 1

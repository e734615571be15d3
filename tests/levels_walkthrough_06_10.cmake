# Walkthroughs of levels 6 to 10 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
rr_level_walkthrough(level6 6 pass OPEN 6)
rr_level_walkthrough(level6_melon 6 fail OPEN 6)
rr_level_walkthrough(level6_flowerpot 6 fail OPEN 6)

# Walkthroughs of levels 26 to 30 (rr_level_walkthrough is defined in levels_walkthrough.cmake).

# The hidden level starts from a game with both secret steps found (SECRETS); level 29 must leave
# the second one saved (UNLOCK2).
rr_level_walkthrough(level26 26 pass OPEN 26)
rr_level_walkthrough(level26_brother 26 fail OPEN 26)
rr_level_walkthrough(level27 27 pass OPEN 27)
rr_level_walkthrough(level27_china_vase 27 fail OPEN 27)
rr_level_walkthrough(level27_father 27 fail OPEN 27)
rr_level_walkthrough(level28 28 pass OPEN 28)
rr_level_walkthrough(level28_mother 28 fail OPEN 28)
rr_level_walkthrough(level28_bomb 28 fail OPEN 28)
rr_level_walkthrough(level28_open_door 28 fail OPEN 28)
rr_level_walkthrough(level29 29 pass OPEN 29 UNLOCK2 true)
rr_level_walkthrough(level29_door 29 pass OPEN 29 UNLOCK2 true)
rr_level_walkthrough(level30 30 pass OPEN 30 SECRETS)
rr_level_walkthrough(level30_mother 30 fail OPEN 30 SECRETS)
rr_level_walkthrough(level30_father 30 fail OPEN 30 SECRETS)

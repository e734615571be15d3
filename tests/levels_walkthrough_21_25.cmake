# Walkthroughs of levels 21 to 25 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
rr_level_walkthrough(level21 21 pass OPEN 21)
rr_level_walkthrough(level21_secret 21 fail OPEN 21)
rr_level_walkthrough(level22 22 pass OPEN 22)
rr_level_walkthrough(level22_noise 22 fail OPEN 22)
rr_level_walkthrough(level22_scissors 22 fail OPEN 22)
rr_level_walkthrough(level23 23 pass OPEN 23)
rr_level_walkthrough(level23_boiling 23 fail OPEN 23)

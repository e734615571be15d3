# Walkthroughs of levels 21 to 25 (rr_level_walkthrough is defined in levels_walkthrough.cmake).

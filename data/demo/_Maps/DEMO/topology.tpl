* name,range,icon,label field,red,green,blue
borders,5030,0,0,96,96,96
cities,5070,0,1,0,0,0

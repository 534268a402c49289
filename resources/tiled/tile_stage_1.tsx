<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="tile_stage_1" tilewidth="64" tileheight="64" tilecount="96" columns="16">
 <image source="tile_stage_1.png" width="1024" height="384"/>
</tileset>

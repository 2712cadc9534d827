-- The server prints every join parenthesised, so the first relation of a
-- view's query may stand after "((": each relation of the join is linked,
-- and the script writes a view after the views it reads (z_orders, read
-- first in its join, was once written after the view that reads it, which
-- the server refuses, and every view over that one with it).
CREATE TABLE customers (id int NOT NULL, name varchar(20), PRIMARY KEY (id));
CREATE TABLE orders (id int NOT NULL, customer int, total int, PRIMARY KEY (id));
CREATE VIEW z_orders AS select `orders`.`id` AS `id`,`orders`.`customer` AS `customer` from `orders` where `orders`.`total` > 0;
CREATE VIEW z_names AS select `customers`.`id` AS `id`,`customers`.`name` AS `name` from `customers`;
CREATE VIEW a_joined AS select `z_orders`.`id` AS `id`,`z_names`.`name` AS `name` from ((`z_orders` join `customers` on(`customers`.`id` = `z_orders`.`customer`)) join `z_names` on(`z_names`.`id` = `customers`.`id`));
CREATE VIEW a_over AS select `a_joined`.`name` AS `name` from (`a_joined` left join `orders` on(`orders`.`id` = `a_joined`.`id`));

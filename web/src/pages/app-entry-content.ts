import {
  ChartColumn,
  CreditCard,
  Globe,
  MapPin,
  Package,
  ShieldCheck,
  ShoppingCart,
  Star,
  Truck,
  Users,
  Zap,
} from 'lucide-preact';
import type { ComponentType } from 'preact';

type Icon = ComponentType<{ class?: string; 'aria-hidden'?: 'true' }>;

export interface Feature {
  icon: Icon;
  label: string;
}

export interface ValuePoint extends Feature {
  text: string;
}

export const BUSINESS_FEATURES: readonly Feature[] = [
  { icon: ShoppingCart, label: 'Punto de Venta (POS)' },
  { icon: Package, label: 'Control de Inventario' },
  { icon: Users, label: 'Gestión de Clientes' },
  { icon: CreditCard, label: 'Crédito (Fiado)' },
  { icon: ChartColumn, label: 'Reportes Operativos' },
  { icon: Truck, label: 'Red de Proveedores' },
];

export const SUPPLIER_FEATURES: readonly Feature[] = [
  { icon: Package, label: 'Catálogo de Productos' },
  { icon: ShoppingCart, label: 'Pedidos B2B' },
  { icon: MapPin, label: 'Rutas de Delivery' },
  { icon: CreditCard, label: 'Payouts y Cobros' },
  { icon: Star, label: 'Programa de Lealtad' },
  { icon: ChartColumn, label: 'Analítica Comercial' },
];

export const VALUE_POINTS: readonly ValuePoint[] = [
  {
    icon: ShieldCheck,
    label: 'Seguro y Confiable',
    text: 'Autenticación cifrada y datos sincronizados en la nube con respaldo automático.',
  },
  {
    icon: Zap,
    label: 'Optimizado para Desktop y Tablet',
    text: 'Interfaz de alta productividad diseñada para operación continua sin fricciones.',
  },
  {
    icon: Globe,
    label: 'Conectado en Tiempo Real',
    text: 'Sincronización instantánea entre dispositivos, sucursales y equipos de trabajo.',
  },
];
